#pragma once
#include "actions/ActionInterval.h"

namespace engine {

/// Turns the target by an angle from its rotation at the start.
class RotateBy : public ActionInterval {
public:
    /// A turn by `degrees` (clockwise, any size) over `seconds`.
    static RotateBy* create(float seconds, float degrees);

    /// Sets the time and angle; always succeeds.
    bool init(float seconds, float degrees);
    /// Reads the target's rotation as the start.
    void startWithTarget(Node* target) override;
    /// Sets the rotation for progress `t`.
    void update(float t) override;
    /// A fresh copy that has not started.
    RotateBy* clone() const override;
    /// The turn by the opposite angle.
    RotateBy* reverse() const override;

private:
    float angle_ = 0;
    float start_ = 0;
};

}  // namespace engine
