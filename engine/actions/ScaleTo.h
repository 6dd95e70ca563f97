#pragma once
#include "actions/ActionInterval.h"

namespace engine {

/// Scales the target to given scales (uniform or per axis), ending exactly on them.
class ScaleTo : public ActionInterval {
public:
    /// A scale to `scale` on both axes over `seconds`.
    static ScaleTo* create(float seconds, float scale);
    /// A scale to (`scaleX`, `scaleY`) over `seconds`.
    static ScaleTo* create(float seconds, float scaleX, float scaleY);

    /// Sets the time and uniform end scale; always succeeds.
    bool init(float seconds, float scale) { return init(seconds, scale, scale); }
    /// Sets the time and end scales; always succeeds.
    bool init(float seconds, float scaleX, float scaleY);
    /// Reads the target's scales as the start.
    void startWithTarget(Node* target) override;
    /// Sets the scales for progress `t`.
    void update(float t) override;
    /// A fresh copy that has not started.
    ScaleTo* clone() const override;

protected:
    /// Applies the scales to the target.
    void apply(float scaleX, float scaleY);

    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
};

}  // namespace engine
