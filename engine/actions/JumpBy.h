#pragma once
#include "actions/ActionInterval.h"
#include "base/Geometry.h"

namespace engine {

/// Moves the target by an offset in a number of parabolic hops of a given height. Like MoveBy,
/// it adds to the node's current position.
class JumpBy : public ActionInterval {
public:
    /// `jumps` hops of `height` covering `offset` over `seconds`.
    static JumpBy* create(float seconds, const Vec2& offset, float height, int jumps);

    /// Sets the jump; always succeeds.
    bool init(float seconds, const Vec2& offset, float height, int jumps);
    /// Reads the target's position as the start.
    void startWithTarget(Node* target) override;
    /// Places the target on the hops for progress `t`.
    void update(float t) override;
    /// A fresh copy that has not started.
    JumpBy* clone() const override;
    /// The jump back by the opposite offset.
    JumpBy* reverse() const override;

protected:
    Vec2 offset_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace engine
