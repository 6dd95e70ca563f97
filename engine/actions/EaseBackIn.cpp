/*
 * Eases with a cubic that dips below 0 before rising to 1.
 */
#include "actions/EaseBackIn.h"

#include "actions/EaseBackOut.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAutoreleased<EaseBackIn>(action); }

float EaseBackIn::ease(float t) const {
    constexpr float s = 1.70158f;
    // Negative until t = s / (s + 1), about 0.63; t = 0.5 gives about -0.088.
    return t * t * ((s + 1) * t - s);
}

EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }

ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(inner_->reverse()); }

}  // namespace engine
