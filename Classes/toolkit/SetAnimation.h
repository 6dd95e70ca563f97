#pragma once
#include "toolkit/SkeletonTrackAction.h"

/// A zero-length action that resets a skeleton to its set-up pose and sets an animation on track 0.
class SetAnimation : public SkeletonTrackAction<SetAnimation> {
public:
    static constexpr const char* kName = "SetAnimation";
    /// Resets the pose, then replaces what plays on track 0.
    void apply(engine::SkeletonNode& skel);
};
