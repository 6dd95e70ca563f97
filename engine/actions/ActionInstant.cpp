/*
 * Fires update(1) on the first step and then reports done until a restart.
 */
#include "actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { advanceTo(0); }

bool ActionInstant::isDone() const { return done_; }

void ActionInstant::advanceTo(double) {
    // Set before update(), so a restart from inside that call clears it again and the new run
    // still fires.
    done_ = true;
    update(1.0f);
}

ActionInstant* ActionInstant::clone() const { return static_cast<ActionInstant*>(FiniteTimeAction::clone()); }

ActionInstant* ActionInstant::reverse() const { return static_cast<ActionInstant*>(FiniteTimeAction::reverse()); }

}  // namespace engine
