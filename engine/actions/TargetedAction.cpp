/*
 * Passes start, time, progress and stop on to an inner action bound to its own node, so the node
 * given to startWithTarget reaches only the base class. The duration is copied from the inner
 * action in init, which keeps both on one time scale.
 */
#include "actions/TargetedAction.h"

#include "scene/Node.h"

namespace engine {

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return createAutoreleased<TargetedAction>(target, action);
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return false;
    forced_ = target;
    inner_ = action;
    setExactDuration(action->getExactDuration());
    return true;
}

TargetedAction::~TargetedAction() { releaseDriver(inner_.get(), this); }

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    setDriver(inner_.get(), this);
    inner_->startWithTarget(forced_.get());
}

void TargetedAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) { inner_->update(t); }

void TargetedAction::advanceTo(double seconds) {
    // The base version is not called here, so the elapsed time is stored by hand.
    elapsed_ = seconds;
    inner_->advanceTo(seconds);
}

TargetedAction* TargetedAction::clone() const { return create(forced_.get(), inner_->clone()); }

TargetedAction* TargetedAction::reverse() const { return create(forced_.get(), inner_->reverse()); }

}  // namespace engine
