#include "actions/EaseBackIn.h"

#include "actions/EaseBackOut.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAutoreleased<EaseBackIn>(action); }

float EaseBackIn::ease(float t) const {
    constexpr float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}

EaseBackIn* EaseBackIn::clone() const {
    ActionInterval* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

ActionEase* EaseBackIn::reverse() const {
    ActionInterval* back = inner_->reverse();
    return back ? EaseBackOut::create(back) : nullptr;
}

}  // namespace engine
