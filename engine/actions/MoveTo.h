#pragma once
#include "actions/ActionInterval.h"
#include "base/Geometry.h"

namespace engine {

/// Moves the target in a straight line to a point, where it ends exactly.
class MoveTo : public ActionInterval {
public:
    /// A move to `position` over `seconds`.
    static MoveTo* create(float seconds, const Vec2& position);

    /// Sets the time and end point; always succeeds.
    bool init(float seconds, const Vec2& position);
    /// Reads the target's position as the start.
    void startWithTarget(Node* target) override;
    /// Places the target between start and end (beyond them for eased progress outside 0..1).
    void update(float t) override;
    /// A fresh copy that has not started.
    MoveTo* clone() const override;

private:
    Vec2 end_;
    Vec2 start_;
};

}  // namespace engine
