#pragma once
#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

/// One finger on the screen. Locations "in view" are window pixels with y pointing down;
/// the others are GL points (design space, y up).
class Touch : public Ref {
public:
    /// A touch `id` that went down at `viewPoint`.
    Touch(int id, const Vec2& viewPoint);

    /// The finger's id, stable from down to up.
    int getID() const { return id_; }
    /// The current location in view pixels.
    Vec2 getLocationInView() const { return point_; }
    /// The location before the last move, in view pixels.
    Vec2 getPreviousLocationInView() const { return previous_; }
    /// Where the touch went down, in view pixels.
    Vec2 getStartLocationInView() const { return start_; }
    /// The current location in GL points.
    Vec2 getLocation() const;
    /// The location before the last move, in GL points.
    Vec2 getPreviousLocation() const;
    /// Where the touch went down, in GL points.
    Vec2 getStartLocation() const;
    /// The last move in GL points.
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    /// Moves the touch to `viewPoint`, remembering where it was.
    void moveTo(const Vec2& viewPoint);

private:
    int id_;
    Vec2 start_, previous_, point_;
};

}  // namespace engine
