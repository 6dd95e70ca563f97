#include "runtime/Scheduler.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Log.h"
#include "base/RefPtr.h"
#include "scene/Node.h"

namespace engine {

namespace {

// Float frame steps summed in double land a hair short of round due times
// (60 x 1/60 must reach 1.0 s).
constexpr double kEpsilon = 1e-7;

struct Timer;
struct Update;

// What the scheduler knows of one target; shared by its timers so a removed timer never
// points at freed state, and a new node at a reused address starts with a fresh record.
struct TargetState {
    Node* target = nullptr;
    bool paused = false;
    std::vector<Timer*> timers;  // live timers only
    Update* update = nullptr;
};

struct Timer {
    std::shared_ptr<TargetState> state;
    std::string key;
    Scheduler::Callback callback;
    double interval = 0;
    double remaining = 0;  // target time until the next call
    double sinceLast = 0;  // target time since the last call (passed to the callback)
    std::uint64_t callsLeft = 1;
    std::uint64_t bornFrame = 0;  // the scheduler's frame number when it was made
    bool forever = false;
    bool removed = false;
};

struct Update {
    std::shared_ptr<TargetState> state;
    bool removed = false;
};

}  // namespace

struct Scheduler::Impl {
    std::unordered_map<const Node*, std::shared_ptr<TargetState>> targets;
    // Entries live in scheduling order; removed ones are only marked while a tick runs and are
    // erased afterwards, so a running callback is never destroyed under its own feet.
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<std::unique_ptr<Update>> updates;
    std::size_t liveTimers = 0;
    std::uint64_t frame = 0;
    bool frameOpen = false;  // beginFrame was called and this frame's tick has not run yet
    bool ticking = false;
    bool dirty = false;

    TargetState* find(const Node* target) const {
        auto it = targets.find(target);
        return it == targets.end() ? nullptr : it->second.get();
    }

    std::shared_ptr<TargetState> stateFor(Node* target, bool paused) {
        auto& slot = targets[target];
        if (!slot) {
            slot = std::make_shared<TargetState>();
            slot->target = target;
            slot->paused = paused;
        }
        return slot;
    }

    // Forgets the record of a target that has nothing scheduled any more.
    void dropIfEmpty(TargetState* state) {
        if (!state->timers.empty() || state->update) return;
        auto it = targets.find(state->target);
        if (it != targets.end() && it->second.get() == state) targets.erase(it);
    }

    // Marks `timer` removed; its callback moves to `garbage` unless a tick may be running it.
    void removeTimer(Timer* timer, std::vector<Callback>& garbage) {
        if (timer->removed) return;
        timer->removed = true;
        --liveTimers;
        dirty = true;
        auto& list = timer->state->timers;
        list.erase(std::find(list.begin(), list.end(), timer));
        if (!ticking) garbage.push_back(std::move(timer->callback));
    }

    void removeUpdate(TargetState* state) {
        if (!state->update) return;
        state->update->removed = true;
        state->update = nullptr;
        dirty = true;
    }

    void compact() {
        if (!dirty || ticking) return;
        dirty = false;
        // The lists are made whole first; dead entries go last, because a callback's captures
        // may free a node whose destructor comes back here.
        std::vector<std::unique_ptr<Timer>> liveList, deadTimers;
        liveList.reserve(timers.size());
        for (auto& timer : timers) (timer->removed ? deadTimers : liveList).push_back(std::move(timer));
        timers.swap(liveList);
        std::vector<std::unique_ptr<Update>> liveUpdates, deadUpdates;
        liveUpdates.reserve(updates.size());
        for (auto& update : updates) (update->removed ? deadUpdates : liveUpdates).push_back(std::move(update));
        updates.swap(liveUpdates);
    }
};

Scheduler::Scheduler() : impl_(new Impl) {}

Scheduler::~Scheduler() {
    unscheduleAll();
    delete impl_;
}

void Scheduler::schedule(Callback callback, Node* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !callback) {
        assertReport(false, "schedule needs a target and a callback");
        return;
    }
    auto state = impl_->stateFor(target, paused);
    for (Timer* timer : state->timers) {
        if (timer->key == key) {
            // One timer per key: asking again keeps the pending due time.
            timer->interval = std::max(0.0f, interval);
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->state = state;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->remaining = std::max(0.0f, delay);
    timer->forever = repeat == REPEAT_FOREVER;
    timer->callsLeft = static_cast<std::uint64_t>(repeat) + 1;
    timer->bornFrame = impl_->frameOpen ? impl_->frame : 0;
    state->timers.push_back(timer.get());
    impl_->timers.push_back(std::move(timer));
    ++impl_->liveTimers;
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    TargetState* state = impl_->find(target);
    if (!state) return;
    std::vector<Callback> garbage;  // destroyed last: a captured handle may free a node
    for (Timer* timer : state->timers) {
        if (timer->key == key) {
            impl_->removeTimer(timer, garbage);
            break;
        }
    }
    impl_->dropIfEmpty(state);
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    const TargetState* state = impl_->find(target);
    if (!state) return false;
    return std::any_of(state->timers.begin(), state->timers.end(), [&](const Timer* t) { return t->key == key; });
}

void Scheduler::scheduleUpdate(Node* target, bool paused) {
    if (!target) return;
    auto state = impl_->stateFor(target, paused);
    if (state->update) return;
    auto update = std::make_unique<Update>();
    update->state = state;
    state->update = update.get();
    impl_->updates.push_back(std::move(update));
}

void Scheduler::unscheduleUpdate(Node* target) {
    TargetState* state = impl_->find(target);
    if (!state) return;
    impl_->removeUpdate(state);
    impl_->dropIfEmpty(state);
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    const TargetState* state = impl_->find(target);
    return state && state->update;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    std::shared_ptr<TargetState> state = it->second;
    impl_->targets.erase(it);
    std::vector<Callback> garbage;
    auto timers = state->timers;
    for (Timer* timer : timers) impl_->removeTimer(timer, garbage);
    impl_->removeUpdate(state.get());
}

void Scheduler::pauseTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    const TargetState* state = impl_->find(target);
    return state && state->paused;
}

void Scheduler::beginFrame() {
    ++impl_->frame;
    impl_->frameOpen = true;
}

void Scheduler::update(float dt) {
    if (impl_->ticking) return;  // a callback cannot run a nested tick
    if (!impl_->frameOpen) ++impl_->frame;
    const std::uint64_t frame = impl_->frame;
    impl_->frameOpen = false;
    impl_->compact();
    impl_->ticking = true;

    // Entries added during this tick sit past these counts and wait for the next tick.
    const std::size_t updateCount = impl_->updates.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        Update* update = impl_->updates[i].get();
        if (update->removed || update->state->paused) continue;
        RefPtr<Node> keep(update->state->target);
        keep->update(dt);
    }

    std::vector<Callback> garbage;
    const std::size_t timerCount = impl_->timers.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        Timer* timer = impl_->timers[i].get();
        if (timer->removed || timer->state->paused) continue;
        // A timer made earlier in this frame (by input, a host call or an action) did not live
        // through this frame's dt: only a delay of 0 fires now.
        if (timer->bornFrame != frame) {
            timer->remaining -= dt;
            timer->sinceLast += dt;
        }
        if (timer->remaining > kEpsilon) continue;
        auto elapsed = static_cast<float>(timer->sinceLast);
        timer->sinceLast = 0;
        if (!timer->forever && --timer->callsLeft == 0) {
            // Finished before it runs, so the call may schedule the same key afresh.
            impl_->removeTimer(timer, garbage);
            impl_->dropIfEmpty(timer->state.get());
        } else {
            // Due times advance by whole intervals; an interval shorter than the frame fires once a tick.
            timer->remaining = std::max(0.0, timer->remaining + timer->interval);
        }
        RefPtr<Node> keep(timer->state->target);
        timer->callback(elapsed);
    }

    impl_->ticking = false;
    impl_->compact();
}

void Scheduler::unscheduleAll() {
    std::vector<Callback> garbage;
    auto targets = std::move(impl_->targets);
    impl_->targets.clear();
    for (auto& [node, state] : targets) {
        auto timers = state->timers;
        for (Timer* timer : timers) impl_->removeTimer(timer, garbage);
        impl_->removeUpdate(state.get());
    }
    impl_->compact();
}

std::size_t Scheduler::getTimerCount() const { return impl_->liveTimers; }

}  // namespace engine
