/*
 * Moves the target by an offset while letting other movers act on the same node, so two such
 * actions running together add up.
 */
#include "actions/MoveBy.h"

#include "scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float seconds, const Vec2& offset) { return createAutoreleased<MoveBy>(seconds, offset); }

bool MoveBy::init(float seconds, const Vec2& offset) {
    offset_ = offset;
    return initWithDuration(seconds);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since the last step moves the path with it.
    start_ += target_->getPosition() - previous_;
    // From x = 10 with offset 100, t = 0.5 gives 60. If something then pushes the node to 65,
    // start_ becomes 15 and t = 1 ends at 115.
    Vec2 position = start_ + offset_ * t;
    target_->setPosition(position);
    // Without this the action's own step would count as an outside move next time.
    previous_ = position;
}

MoveBy* MoveBy::clone() const { return create(getDuration(), offset_); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -offset_); }

}  // namespace engine
