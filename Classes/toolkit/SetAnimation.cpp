/*
 * Resets the pose before starting the animation, so nothing of the old pose carries over.
 */
#include "toolkit/SetAnimation.h"

void SetAnimation::apply(engine::SkeletonNode& skel) {
    skel.setToSetupPose();
    skel.setAnimation(0, animationName, loop);
}
