#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Work handed to the main thread: `post` from any thread, `drain` on the main thread at the
/// start of each frame. A drain runs what was queued before it started; tasks posted while
/// it runs wait for the next drain.
class MainThreadQueue {
public:
    /// The queue of the process.
    static MainThreadQueue& getInstance();

    /// Queues `task`; safe from any thread.
    void post(std::function<void()> task);
    /// Runs the queued tasks in posting order and returns how many ran. A task that throws is
    /// logged and the rest still run. A drain called from inside a task does nothing.
    std::size_t drain();
    /// The number of tasks waiting.
    std::size_t pending() const;
    /// Drops every waiting task.
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    bool draining_ = false;  // main thread only
};

}  // namespace engine
