#pragma once
#include "actions/RepeatingAction.h"

namespace engine {

/// Runs its inner action `times` times in a row (any unsigned 32-bit count), with exact timing
/// over billions of cycles. An inner action of no length runs all its cycles in one step.
class Repeat : public RepeatingAction {
public:
    /// `action` run `times` times; null when `action` is null.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    /// Keeps the inner action and the count; false when `action` is null.
    bool init(FiniteTimeAction* action, unsigned int times) { return initCycles(action, times); }

    /// Goes to the time `t` x duration.
    void update(float t) override;
    /// A fresh copy that has not started.
    Repeat* clone() const override;
    /// The action that undoes this one (null when a member has none).
    Repeat* reverse() const override;

    /// The number of cycles asked for.
    unsigned int getTimes() const { return static_cast<unsigned int>(getCycleCount()); }
};

}  // namespace engine
