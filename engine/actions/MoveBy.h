#pragma once
#include "actions/ActionInterval.h"
#include "base/Geometry.h"

namespace engine {

/// Moves the target by an offset. The move is relative: it adds to the node's current position,
/// so it combines with other moves and with positions set while it runs.
class MoveBy : public ActionInterval {
public:
    /// A move by `offset` over `seconds`.
    static MoveBy* create(float seconds, const Vec2& offset);

    /// Sets the time and offset; always succeeds.
    bool init(float seconds, const Vec2& offset);
    /// Reads the target's position as the start.
    void startWithTarget(Node* target) override;
    /// Places the target at the start plus `t` times the offset.
    void update(float t) override;
    /// A fresh copy that has not started.
    MoveBy* clone() const override;
    /// The move by the opposite offset.
    MoveBy* reverse() const override;

private:
    Vec2 offset_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace engine
