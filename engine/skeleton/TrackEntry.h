#pragma once
#include <memory>
#include <string>

namespace engine {

class SkeletonAnimation;

/// An animation playing, or queued, on one track of an AnimationState.
/// Pointers to an entry stay valid until the entry is replaced, cleared or finished.
class TrackEntry {
public:
    /// An entry for `animation` on track `trackIndex`.
    TrackEntry(int trackIndex, const SkeletonAnimation& animation, bool loop, double delay);

    /// The track this entry belongs to.
    int getTrackIndex() const { return trackIndex_; }
    /// The animation played.
    const SkeletonAnimation& getAnimation() const { return *animation_; }
    /// The animation's name.
    const std::string& getAnimationName() const;
    /// Whether the animation repeats.
    bool getLoop() const { return loop_; }
    /// Changes whether the animation repeats.
    void setLoop(bool loop) { loop_ = loop; }
    /// For a queued entry: seconds after the previous entry's start at which this one starts.
    double getDelay() const { return delay_; }
    /// Seconds played since the entry became current (negative while a start delay runs).
    double getTrackTime() const { return trackTime_; }
    /// The time inside the animation that is applied: wrapped when looping, held at the end otherwise.
    double getAnimationTime() const;
    /// Whether at least one full pass has been played.
    bool isComplete() const;
    /// The entry queued after this one, or null.
    TrackEntry* getNext() const { return next_.get(); }

private:
    friend class AnimationState;

    int trackIndex_;
    const SkeletonAnimation* animation_;
    bool loop_;
    double delay_;
    double trackTime_ = 0;
    std::unique_ptr<TrackEntry> next_;
};

}  // namespace engine
