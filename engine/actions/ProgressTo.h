#pragma once
#include "actions/ProgressFromTo.h"

namespace engine {

/// Moves a ProgressTimer's percentage from its value at the start of the run to a target.
class ProgressTo : public ProgressFromTo {
public:
    /// Fills to `percent` over `duration` seconds.
    static ProgressTo* create(float duration, float percent);
    /// Set-up for create().
    bool init(float duration, float percent);

    /// Reads the bar's current percentage as the starting value.
    void startWithTarget(Node* target) override;
    /// A fresh copy with the same duration and target value.
    ProgressTo* clone() const override;
    /// Fills to the starting value: only meaningful once the action has started.
    ProgressTo* reverse() const override;
};

}  // namespace engine
