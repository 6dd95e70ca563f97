/*
 * Maps played time into an animation and writes its pose by applying the timelines in stored
 * order, so a later timeline can overwrite an earlier one.
 */
#include "skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

namespace engine {

SkeletonAnimation::SkeletonAnimation(std::string name, std::vector<Timeline> timelines, float duration)
    : name_(std::move(name)), timelines_(std::move(timelines)), duration_(duration) {}

double SkeletonAnimation::localTime(double trackTime, bool loop) const {
    trackTime = std::max(trackTime, 0.0);
    if (duration_ <= 0) return 0;
    // Played time 2.5 in a 1 second animation gives 0.5 when looping and 1 otherwise.
    if (loop) return std::fmod(trackTime, double(duration_));
    return std::min(trackTime, double(duration_));
}

void SkeletonAnimation::apply(Skeleton& skeleton, double time, bool setupBeforeFirstKey) const {
    for (const Timeline& timeline : timelines_) timeline.apply(skeleton, time, setupBeforeFirstKey);
}

}  // namespace engine
