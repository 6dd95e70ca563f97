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
    elapsed_ = seconds;
    inner_->advanceTo(seconds);
}

TargetedAction* TargetedAction::clone() const {
    FiniteTimeAction* copy = inner_->clone();
    return copy ? create(forced_.get(), copy) : nullptr;
}

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(forced_.get(), back) : nullptr;
}

}  // namespace engine
