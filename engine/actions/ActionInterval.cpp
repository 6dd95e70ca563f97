/*
 * Turns frame times into progress: step() accumulates dt, and advanceTo() stores the total and
 * passes the matching progress to update().
 */
#include "actions/ActionInterval.h"

namespace engine {

bool ActionInterval::initWithDuration(float seconds) {
    setDuration(seconds);
    elapsed_ = 0;
    firstStepDone_ = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstStepDone_ = false;
}

void ActionInterval::step(float dt) {
    // A frame never runs time backwards.
    firstStepDone_ = true;
    if (dt > 0) elapsed_ += dt;
    advanceTo(elapsed_);
}

// With a zero duration 0 >= 0 already holds at the start; the flag keeps the action alive until
// its update(1) has run.
bool ActionInterval::isDone() const { return firstStepDone_ && elapsed_ >= getExactDuration(); }

void ActionInterval::advanceTo(double seconds) {
    // An enclosing action can call this without step(), so isDone() depends on the time being
    // stored here.
    elapsed_ = seconds;
    update(progressAt(seconds));
}

ActionInterval* ActionInterval::clone() const { return static_cast<ActionInterval*>(FiniteTimeAction::clone()); }

ActionInterval* ActionInterval::reverse() const { return static_cast<ActionInterval*>(FiniteTimeAction::reverse()); }

}  // namespace engine
