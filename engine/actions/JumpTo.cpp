/*
 * Reuses JumpBy's path for a fixed end point, working out the offset at each start.
 */
#include "actions/JumpTo.h"

#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

JumpTo* JumpTo::create(float seconds, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(seconds, position, height, jumps);
}

bool JumpTo::init(float seconds, const Vec2& position, float height, int jumps) {
    end_ = position;
    // The zero offset is a stand-by until startWithTarget knows where the target is.
    return JumpBy::init(seconds, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    if (target) offset_ = end_ - target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    // JumpBy's path shifts with outside moves and could land elsewhere; setting the point directly
    // ends the jump on it regardless.
    if (t == 1)
        target_->setPosition(end_);
    else
        JumpBy::update(t);
}

JumpTo* JumpTo::clone() const { return create(getDuration(), end_, height_, jumps_); }

JumpBy* JumpTo::reverse() const {
    assertReport(false, "JumpTo has no reverse");
    return nullptr;
}

}  // namespace engine
