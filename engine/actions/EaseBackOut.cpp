/*
 * Eases with EaseBackIn's curve turned around, 1 - in(1 - t), so it passes 1 before settling.
 */
#include "actions/EaseBackOut.h"

#include "actions/EaseBackIn.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createAutoreleased<EaseBackOut>(action); }

float EaseBackOut::ease(float t) const {
    constexpr float s = 1.70158f;
    t -= 1;
    // t = 0.5 gives about 1.088.
    return t * t * ((s + 1) * t + s) + 1;
}

EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }

ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(inner_->reverse()); }

}  // namespace engine
