/*
 * Moves the target along a straight offset with hops added to y. Each step writes a position and
 * remembers it, so the next step can tell how far something else moved the node.
 */
#include "actions/JumpBy.h"

#include <cmath>

#include "scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float seconds, const Vec2& offset, float height, int jumps) {
    return createAutoreleased<JumpBy>(seconds, offset, height, jumps);
}

bool JumpBy::init(float seconds, const Vec2& offset, float height, int jumps) {
    offset_ = offset;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(seconds);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of the time.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // Peaks at hop = 0.5, where 4 * 0.5 * 0.5 = 1 gives the full height. With 2 jumps that is at t
    // = 0.25 and 0.75; at t = 1 hop is 0 and the node lands.
    float lift = height_ * 4 * hop * (1 - hop);
    // Shifts the whole path by any outside move since the last step.
    start_ += target_->getPosition() - previous_;
    Vec2 position = start_ + Vec2(offset_.x * t, offset_.y * t + lift);
    target_->setPosition(position);
    previous_ = position;
}

JumpBy* JumpBy::clone() const { return create(getDuration(), offset_, height_, jumps_); }

// Only the offset is negated, so the way back hops in the same direction.
JumpBy* JumpBy::reverse() const { return create(getDuration(), -offset_, height_, jumps_); }

}  // namespace engine
