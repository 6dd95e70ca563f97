/*
 * Turns a node by a fixed angle, working out each step from the rotation read at the start, so
 * rounding errors do not add up.
 */
#include "actions/RotateBy.h"

#include "scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float seconds, float degrees) { return createAutoreleased<RotateBy>(seconds, degrees); }

bool RotateBy::init(float seconds, float degrees) {
    angle_ = degrees;
    return initWithDuration(seconds);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Half way through a turn of 90 from 30 this gives 30 + 90 x 0.5 = 75.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

RotateBy* RotateBy::clone() const { return create(getDuration(), angle_); }

RotateBy* RotateBy::reverse() const { return create(getDuration(), -angle_); }

}  // namespace engine
