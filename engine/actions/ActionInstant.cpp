#include "actions/ActionInstant.h"

#include "base/Log.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { advanceTo(0); }

bool ActionInstant::isDone() const { return done_; }

void ActionInstant::advanceTo(double) {
    done_ = true;
    update(1.0f);
}

ActionInstant* ActionInstant::clone() const {
    assertReport(false, "this action cannot be copied");
    return nullptr;
}

ActionInstant* ActionInstant::reverse() const {
    assertReport(false, "this action has no reverse");
    return nullptr;
}

}  // namespace engine
