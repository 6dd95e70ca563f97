/*
 * Queues the named animation on track 0 behind whatever already plays there.
 */
#include "toolkit/AddAnimation.h"

void AddAnimation::apply(engine::SkeletonNode& skel) { skel.addAnimation(0, animationName, loop, 0); }
