#pragma once
#include <functional>
#include <string>

namespace engine {

class Node;

/// Timers keyed by (target, key). One tick per frame; a timer fires at the first tick at or
/// after its due time, timers due in one tick fire in the order they were scheduled.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    /// A scheduler with no timers.
    Scheduler();
    /// Drops every timer.
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Schedules `callback` on `target` under `key`: `repeat` + 1 calls `interval` apart (0 = every
    /// frame), the first after `delay`. A pending timer with the same key keeps its due time and
    /// takes only the new interval.
    void schedule(Callback callback, Node* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    /// Cancels the timer `key` of `target`.
    void unschedule(const std::string& key, Node* target);
    /// Whether `target` has a pending timer `key`.
    bool isScheduled(const std::string& key, const Node* target) const;
    /// Calls `target->update(dt)` every tick.
    void scheduleUpdate(Node* target, bool paused);
    /// Stops the per-frame update of `target`.
    void unscheduleUpdate(Node* target);
    /// Whether `target`'s per-frame update is scheduled.
    bool isUpdateScheduled(const Node* target) const;
    /// Cancels every timer of `target`, its update included.
    void unscheduleAllForTarget(Node* target);
    /// Holds the timers of `target` (no catch-up when resumed).
    void pauseTarget(Node* target);
    /// Lets the timers of `target` run again.
    void resumeTarget(Node* target);
    /// Whether `target`'s timers are held.
    bool isTargetPaused(const Node* target) const;
    /// Marks the start of a frame (the director calls it before input): timers made from now
    /// until this frame's tick live from the frame's time on and are not charged its dt.
    void beginFrame();
    /// One tick: per-frame updates, then timers.
    void update(float dt);
    /// Drops every timer (tests).
    void unscheduleAll();
    /// Pending timers (updates not counted), for tests and benchmarks.
    std::size_t getTimerCount() const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
