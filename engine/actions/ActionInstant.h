#pragma once
#include "actions/FiniteTimeAction.h"

namespace engine {

/// An action of no length: one update(1) at its first step, then it is done.
class ActionInstant : public FiniteTimeAction {
public:
    /// Binds the target; the action is not done until its step.
    void startWithTarget(Node* target) override;
    /// Applies update(1) once; `dt` is not used.
    void step(float dt) override;
    /// Whether the one step has run.
    bool isDone() const override;
    /// Applies update(1) whatever the time (enclosing actions call it once per run).
    void advanceTo(double seconds) override;
    /// Null here; each instant action provides its own copy.
    ActionInstant* clone() const override;
    /// Null here; instants with a reverse provide it.
    ActionInstant* reverse() const override;

private:
    bool done_ = false;
};

}  // namespace engine
