#pragma once
#include "toolkit/SkeletonTrackAction.h"

/// A zero-length action that queues an animation after the current one on track 0 of a skeleton.
class AddAnimation : public SkeletonTrackAction<AddAnimation> {
public:
    static constexpr const char* kName = "AddAnimation";
    /// Queues the animation with no delay after the current one.
    void apply(engine::SkeletonNode& skel);
};
