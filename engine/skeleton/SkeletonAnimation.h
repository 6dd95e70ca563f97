#pragma once
#include <string>
#include <vector>

#include "skeleton/Timeline.h"

namespace engine {

class Skeleton;

/// A named animation: its timelines and its duration (the last key time over all timelines).
class SkeletonAnimation {
public:
    /// An animation of the given timelines and duration.
    SkeletonAnimation(std::string name, std::vector<Timeline> timelines, float duration);

    /// The animation's name.
    const std::string& name() const { return name_; }
    /// Length in seconds; 0 for an animation without keys.
    float duration() const { return duration_; }
    /// The timelines in file order.
    const std::vector<Timeline>& timelines() const { return timelines_; }

    /// The time inside the animation for an entry that has played `trackTime` seconds: wrapped
    /// when looping (0 for a zero-length one), else held at the end.
    double localTime(double trackTime, bool loop) const;
    /// Writes the pose at `time` into `skeleton`; see Timeline::apply for `setupBeforeFirstKey`.
    void apply(Skeleton& skeleton, double time, bool setupBeforeFirstKey) const;

private:
    std::string name_;
    std::vector<Timeline> timelines_;
    float duration_;
};

}  // namespace engine
