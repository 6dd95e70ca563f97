#pragma once
#include "actions/JumpBy.h"

namespace engine {

/// Jumps the target to a point in parabolic hops; it ends exactly on the point.
class JumpTo : public JumpBy {
public:
    /// `jumps` hops of `height` to `position` over `seconds`.
    static JumpTo* create(float seconds, const Vec2& position, float height, int jumps);

    /// Sets the jump; always succeeds.
    bool init(float seconds, const Vec2& position, float height, int jumps);
    /// Turns the end point into an offset from the current position.
    void startWithTarget(Node* target) override;
    /// Places the target on the hops; exactly on the end point at 1.
    void update(float t) override;
    /// A fresh copy that has not started.
    JumpTo* clone() const override;
    /// JumpTo has no reverse (null).
    JumpBy* reverse() const override;

private:
    Vec2 end_;
};

}  // namespace engine
