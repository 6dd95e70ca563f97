/*
 * Supplies the default run state of an action: its target, its run count, and the driver links
 * that carry a composite's cancellation to its members.
 */
#include "actions/Action.h"

#include "base/Log.h"

namespace engine {

Action::~Action() = default;

Action* Action::clone() const {
    assertReport(false, "this action cannot be copied");
    return nullptr;
}

Action* Action::reverse() const {
    assertReport(false, "this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
    cancelled_ = false;
    ++runs_;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool Action::isDone() const { return true; }

bool Action::isCancelled() const {
    // Climbs from member to driver, so an action nested in a cancelled sequence also reads as
    // cancelled.
    for (const Action* a = this; a; a = a->driver_)
        if (a->cancelled_) return true;
    return false;
}

void Action::setDriver(Action* member, Action* driver) {
    if (member) member->driver_ = driver;
}

void Action::releaseDriver(Action* member, const Action* driver) {
    // Another composite may have become the driver since; its link must survive.
    if (member && member->driver_ == driver) member->driver_ = nullptr;
}

}  // namespace engine
