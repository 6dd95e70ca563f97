/*
 * Moves a node along a straight line from the position it has at the start to a fixed point.
 */
#include "actions/MoveTo.h"

#include "scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float seconds, const Vec2& position) { return createAutoreleased<MoveTo>(seconds, position); }

bool MoveTo::init(float seconds, const Vec2& position) {
    end_ = position;
    return initWithDuration(seconds);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The end point is set directly, as start + (end - start) can miss it by a rounding step.
    target_->setPosition(t == 1 ? end_ : start_ + (end_ - start_) * t);
}

MoveTo* MoveTo::clone() const { return create(getDuration(), end_); }

}  // namespace engine
