#pragma once
#include "actions/ScaleTo.h"

namespace engine {

/// Scales the target by factors of its scales at the start.
class ScaleBy : public ScaleTo {
public:
    /// A scale by `factor` on both axes over `seconds`.
    static ScaleBy* create(float seconds, float factor);
    /// A scale by (`factorX`, `factorY`) over `seconds`.
    static ScaleBy* create(float seconds, float factorX, float factorY);

    /// Sets the time and uniform factor; always succeeds.
    bool init(float seconds, float factor) { return init(seconds, factor, factor); }
    /// Sets the time and factors; always succeeds.
    bool init(float seconds, float factorX, float factorY);
    /// Turns the factors into end scales from the current ones.
    void startWithTarget(Node* target) override;
    /// A fresh copy that has not started.
    ScaleBy* clone() const override;
    /// The scale by the inverse factors (null when a factor is 0).
    ScaleBy* reverse() const override;

private:
    float factorX_ = 1, factorY_ = 1;
};

}  // namespace engine
