/*
 * Answers a track entry's questions through its animation, which is held by plain pointer and must
 * outlive the entry.
 */
#include "skeleton/TrackEntry.h"

#include "skeleton/SkeletonAnimation.h"

namespace engine {

TrackEntry::TrackEntry(int trackIndex, const SkeletonAnimation& animation, bool loop, double delay)
    : trackIndex_(trackIndex), animation_(&animation), loop_(loop), delay_(delay) {}

const std::string& TrackEntry::getAnimationName() const { return animation_->name(); }

double TrackEntry::getAnimationTime() const { return animation_->localTime(trackTime_, loop_); }

// Compares the raw track time, not the wrapped time from getAnimationTime, which could fall back
// below the duration.
bool TrackEntry::isComplete() const { return trackTime_ >= double(animation_->duration()); }

}  // namespace engine
