/*
 * Picks the shorter signed turn once at the start, then interpolates along it.
 */
#include "actions/RotateTo.h"

#include <cmath>

#include "scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float seconds, float degrees) { return createAutoreleased<RotateTo>(seconds, degrees); }

bool RotateTo::init(float seconds, float degrees) {
    end_ = degrees;
    return initWithDuration(seconds);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    // Drops full turns but keeps the sign: from 350 to 10 this gives -340, which becomes +20
    // below.
    float turn = std::fmod(end_ - start_, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    turn_ = turn;
}

void RotateTo::update(float t) {
    if (!target_) return;
    // From 350 the turn arrives at 370, so the last step sets the requested 10 itself.
    target_->setRotation(t == 1 ? end_ : start_ + turn_ * t);
}

RotateTo* RotateTo::clone() const { return create(getDuration(), end_); }

}  // namespace engine
