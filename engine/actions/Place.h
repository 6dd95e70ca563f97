#pragma once
#include "actions/ActionInstant.h"
#include "base/Geometry.h"

namespace engine {

/// Puts the target at a position.
class Place : public ActionInstant {
public:
    /// A placement at `position`.
    static Place* create(const Vec2& position);

    /// Keeps the position; always succeeds.
    bool init(const Vec2& position);
    /// Sets the target's position.
    void update(float t) override;
    /// A fresh copy that has not started.
    Place* clone() const override;

private:
    Vec2 position_;
};

}  // namespace engine
