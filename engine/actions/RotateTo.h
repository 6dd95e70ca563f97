#pragma once
#include "actions/ActionInterval.h"

namespace engine {

/// Turns the target to an angle the shortest way round (at most 180 degrees either way) and
/// ends with the rotation set to exactly that angle.
class RotateTo : public ActionInterval {
public:
    /// A turn to `degrees` (clockwise) over `seconds`.
    static RotateTo* create(float seconds, float degrees);

    /// Sets the time and end angle; always succeeds.
    bool init(float seconds, float degrees);
    /// Reads the rotation and picks the shorter way to the end angle.
    void startWithTarget(Node* target) override;
    /// Sets the rotation for progress `t`.
    void update(float t) override;
    /// A fresh copy that has not started.
    RotateTo* clone() const override;

private:
    float end_ = 0;
    float start_ = 0;
    float turn_ = 0;
};

}  // namespace engine
