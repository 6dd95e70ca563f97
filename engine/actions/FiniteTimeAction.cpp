/*
 * Converts seconds since the start into the 0..1 progress that update takes, keeping the length in
 * double.
 */
#include "actions/FiniteTimeAction.h"

namespace engine {

void FiniteTimeAction::advanceTo(double seconds) { update(progressAt(seconds)); }

FiniteTimeAction* FiniteTimeAction::clone() const { return static_cast<FiniteTimeAction*>(Action::clone()); }

FiniteTimeAction* FiniteTimeAction::reverse() const { return static_cast<FiniteTimeAction*>(Action::reverse()); }

void FiniteTimeAction::setExactDuration(double seconds) {
    // `!(x > 0)` also catches not-a-number.
    duration_ = (seconds > 0) ? seconds : 0.0;
}

float FiniteTimeAction::progressAt(double seconds) const {
    // Tested first, so a zero length counts as finished even at 0 seconds and is never divided by.
    if (!(duration_ > 0)) return 1.0f;
    // Also catches not-a-number.
    if (!(seconds > 0)) return 0.0f;
    if (seconds >= duration_) return 1.0f;
    return static_cast<float>(seconds / duration_);
}

}  // namespace engine
