/*
 * Advances a clock per track, switches to queued animations when they fall due and reports what
 * happened to a listener. Each track slot owns its current entry, which owns the next one through
 * next_, so a queue is a linked chain. Changes to a track go through replaceCurrent, which records
 * End and Start events in pending_. update moves the clocks first and calls dispatch last, while
 * apply only reads the clocks to pose the skeleton.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "skeleton/Skeleton.h"

namespace engine {

namespace {
// Far beyond the few tracks a character uses; guards against a stray index allocating memory.
constexpr int kMaxTracks = 1000;
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

std::unique_ptr<TrackEntry> AnimationState::makeEntry(int track, const std::string& name, bool loop, double delay) {
    const SkeletonAnimation* animation = data_->findAnimation(name);
    if (!animation) {
        // insert reports true only for a name not yet in the set, which limits the log to one line
        // per name.
        if (missing_.insert(name).second) engineLog(data_->name() + ": animation not found: " + name);
        return nullptr;
    }
    return std::make_unique<TrackEntry>(track, *animation, loop, delay);
}

bool AnimationState::prepareTrack(int track) {
    if (track < 0 || track >= kMaxTracks) {
        engineLog(data_->name() + ": no track " + std::to_string(track));
        return false;
    }
    // Growing the list moves the owning pointers but not the entries, so TrackEntry pointers held
    // by callers stay valid. Asking for track 5 first creates six slots, five of them left empty.
    if (std::size_t(track) >= tracks_.size()) tracks_.resize(std::size_t(track) + 1);
    return true;
}

// Queues End before Start, and End while the old entry still exists, because the assignment
// destroys it along with everything still chained behind it. Those queued entries get no End
// event, as they never had a Start.
void AnimationState::replaceCurrent(int track, std::unique_ptr<TrackEntry> entry) {
    auto& slot = tracks_[std::size_t(track)];
    if (slot) queue(TrackEvent::Type::End, *slot);
    slot = std::move(entry);
    if (slot) queue(TrackEvent::Type::Start, *slot);
}

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    if (!prepareTrack(track)) return nullptr;
    // The entry is made before the slot is touched, so an unknown name leaves the current
    // animation playing.
    std::unique_ptr<TrackEntry> entry = makeEntry(track, name, loop, 0);
    if (!entry) return nullptr;
    TrackEntry* result = entry.get();
    replaceCurrent(track, std::move(entry));
    return result;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!prepareTrack(track)) return nullptr;
    std::unique_ptr<TrackEntry> entry = makeEntry(track, name, loop, 0);
    if (!entry) return nullptr;
    TrackEntry* result = entry.get();
    // A NaN or infinite delay counts as no delay.
    const bool delayed = delay > 0 && std::isfinite(delay);

    TrackEntry* last = tracks_[std::size_t(track)].get();
    if (!last) {
        // Nothing to wait for: current at once, its clock held back by a positive delay.
        entry->trackTime_ = delayed ? -double(delay) : 0.0;
        replaceCurrent(track, std::move(entry));
        return result;
    }
    while (last->next_) last = last->next_.get();

    // The start time is measured on the clock of the last entry in the chain. A loop of 2 seconds
    // that has played 5 is in its third pass, so the next entry is due at 2 * (1 + 2) = 6. Without
    // looping the result is max(2, 5) = 5, due at the next update. A clock held below zero counts
    // as 0 played.
    const double duration = last->animation_->duration();
    const double played = std::max(last->trackTime_, 0.0);
    double start;
    if (delayed)
        start = delay;
    else if (last->loop_)
        // The end of the pass being played (the first pass for an entry not started yet).
        start = duration > 0 ? duration * (1 + std::floor(played / duration)) : 0.0;
    else
        start = std::max(duration, played);
    entry->delay_ = start;
    last->next_ = std::move(entry);
    return result;
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || std::size_t(track) >= tracks_.size()) return;
    replaceCurrent(track, nullptr);
}

void AnimationState::clearTracks() {
    for (std::size_t i = 0; i < tracks_.size(); ++i) replaceCurrent(int(i), nullptr);
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || std::size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[std::size_t(track)].get();
}

void AnimationState::update(double dt) {
    // The negated test also rejects NaN. An ignored step returns before dispatch, so events
    // already queued wait for the next valid update.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i].get();
        if (!entry) continue;
        double from = entry->trackTime_;
        entry->trackTime_ += dt;
        // Several queued entries may fall due in one long step; each carries the overshoot on.
        while (entry->next_ && entry->trackTime_ >= entry->next_->delay_) {
            const double switchAt = entry->next_->delay_;
            countCompletions(*entry, from, switchAt);
            // The next entry is detached first because replaceCurrent destroys the old one. With
            // the clock at 2.5 and a switch due at 2, the new entry starts at 0.5 and its
            // completions are counted from 0.
            std::unique_ptr<TrackEntry> next = std::move(entry->next_);
            next->trackTime_ = entry->trackTime_ - switchAt;
            replaceCurrent(int(i), std::move(next));
            entry = tracks_[i].get();
            from = 0;
        }
        countCompletions(*entry, from, entry->trackTime_);
    }
    dispatch();
}

// Queues at most one Complete per call, even if a long step spans several passes. For a 2 second
// loop, going from 1.5 to 2.5 raises the pass number from 0 to 1 and reports it. Landing exactly
// on 2 reports at once, and the following step does not repeat it. An animation without length
// completes once, when its clock first leaves zero.
void AnimationState::countCompletions(const TrackEntry& entry, double from, double to) {
    if (!(to > from)) return;
    const double duration = entry.animation_->duration();
    bool completed;
    if (duration <= 0)
        completed = from <= 0 && to > 0;
    else if (entry.loop_)
        completed = std::floor(to / duration) > std::floor(std::max(from, 0.0) / duration);
    else
        completed = from < duration && to >= duration;
    if (completed) queue(TrackEvent::Type::Complete, entry);
}

void AnimationState::apply(Skeleton& skeleton) const {
    bool lowest = true;
    for (const auto& entry : tracks_) {
        if (!entry) continue;
        // The lowest track owns what its keys have not reached yet: the set-up pose.
        entry->animation_->apply(skeleton, entry->getAnimationTime(), lowest);
        lowest = false;
    }
}

// The event copies the name and flags, so it outlives the entry. Without a listener nothing is
// stored, and one set later hears no earlier events.
void AnimationState::queue(TrackEvent::Type type, const TrackEntry& entry) {
    if (!listener_) return;
    pending_.push_back({type, entry.trackIndex_, entry.animation_->name(), entry.loop_});
}

void AnimationState::dispatch() {
    // A listener that calls update comes back here; the outer loop delivers the events that call
    // queued.
    if (dispatching_) return;
    dispatching_ = true;
    // Indexed: the listener may queue more events while we walk.
    for (std::size_t i = 0; i < pending_.size() && listener_; ++i) {
        // Both copies are needed: queueing can reallocate pending_, and the listener may replace
        // itself through setListener while it runs.
        const TrackEvent event = pending_[i];
        auto listener = listener_;
        listener(event);
    }
    pending_.clear();
    dispatching_ = false;
}

}  // namespace engine
