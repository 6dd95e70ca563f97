#pragma once
#include <string>
#include <vector>

#include "skeleton/Curve.h"

namespace engine {

class Skeleton;

/// One key of a timeline.
struct Keyframe {
    float time = 0;
    float values[4] = {0, 0, 0, 0};  ///< rotate: angle; translate, scale, shear: x, y; colour: r, g, b, a
    Curve curve;                     ///< from this key to the next
    bool hasAttachment = false;      ///< attachment keys: false means "no attachment"
    std::string attachment;
};

/// The keys of one property of one bone or slot.
class Timeline {
public:
    enum class Property { BoneRotate, BoneTranslate, BoneScale, BoneShear, SlotColor, SlotAttachment };

    /// A timeline for bone or slot `target`; keys are sorted by time (stable).
    Timeline(Property property, int target, std::vector<Keyframe> keys);

    /// The property animated.
    Property property() const { return property_; }
    /// The bone or slot index.
    int target() const { return target_; }
    /// The keys in time order.
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// The time of the last key (0 when there is none).
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    /// Writes the property's value at `time` into `skeleton`. Before the first key it writes the
    /// set-up value when `setupBeforeFirstKey`, else leaves the property alone.
    void apply(Skeleton& skeleton, double time, bool setupBeforeFirstKey) const;

private:
    /// Interpolated values at `time`; false before the first key.
    bool sample(double time, float out[4]) const;

    Property property_;
    int target_;
    std::vector<Keyframe> keys_;
};

}  // namespace engine
