/*
 * Joins two cubic halves at t = 0.5; the curve is its own mirror image, so reverse keeps this
 * easing.
 */
#include "actions/EaseBackInOut.h"

namespace engine {

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) { return createAutoreleased<EaseBackInOut>(action); }

float EaseBackInOut::ease(float t) const {
    constexpr float s = 1.70158f * 1.525f;
    t *= 2;
    // t = 0.25 gives about -0.1, and 0.75 in the other half about 1.1.
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

EaseBackInOut* EaseBackInOut::clone() const { return create(inner_->clone()); }

ActionEase* EaseBackInOut::reverse() const { return EaseBackInOut::create(inner_->reverse()); }

}  // namespace engine
