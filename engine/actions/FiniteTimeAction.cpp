#include "actions/FiniteTimeAction.h"

#include <cmath>

#include "base/Log.h"

namespace engine {

void FiniteTimeAction::advanceTo(double seconds) { update(progressAt(seconds)); }

FiniteTimeAction* FiniteTimeAction::clone() const {
    assertReport(false, "this action cannot be copied");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    assertReport(false, "this action has no reverse");
    return nullptr;
}

void FiniteTimeAction::setExactDuration(double seconds) {
    // `!(x > 0)` also catches not-a-number.
    duration_ = (seconds > 0) ? seconds : 0.0;
}

float FiniteTimeAction::progressAt(double seconds) const {
    if (!(duration_ > 0)) return 1.0f;
    if (!(seconds > 0)) return 0.0f;
    if (seconds >= duration_) return 1.0f;
    return static_cast<float>(seconds / duration_);
}

}  // namespace engine
