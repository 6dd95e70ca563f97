/*
 * Drives an inner action through update() alone, so the inner action's own step() and elapsed time
 * play no part.
 */
#include "actions/ActionEase.h"

namespace engine {

bool ActionEase::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    setExactDuration(action->getExactDuration());
    return true;
}

ActionEase::~ActionEase() { releaseDriver(inner_.get(), this); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    setDriver(inner_.get(), this);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends bypass ease(), so rounding in a curve cannot leave the inner action short of 0 or
    // 1.
    if (t <= 0)
        inner_->update(0);
    else if (t >= 1)
        inner_->update(1);
    else
        inner_->update(ease(t));
}

}  // namespace engine
