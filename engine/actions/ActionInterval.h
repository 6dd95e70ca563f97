#pragma once
#include "actions/FiniteTimeAction.h"

namespace engine {

/// An action that lasts a given time. Each step adds the frame's dt to the elapsed time (kept
/// in double) and applies the progress elapsed / duration through update(); it is done once
/// the elapsed time reaches the duration. A zero duration gives one update(1) at the first step.
///
/// Game actions derive from it: their `init(...)` calls initWithDuration(), and they override
/// startWithTarget() (calling this class's first), update() and stop() (calling this class's).
class ActionInterval : public FiniteTimeAction {
public:
    /// Sets the duration in seconds; always succeeds.
    bool initWithDuration(float seconds);

    /// Binds the target and resets the elapsed time.
    void startWithTarget(Node* target) override;
    /// Adds `dt` (never negative) to the elapsed time and applies the matching progress.
    void step(float dt) override;
    /// Whether at least one step ran and the elapsed time reached the duration.
    bool isDone() const override;
    /// Sets the elapsed time to `seconds` and applies the matching progress.
    void advanceTo(double seconds) override;
    /// Null here; subclasses that can be copied override it.
    ActionInterval* clone() const override;
    /// Null here; subclasses with a reverse override it.
    ActionInterval* reverse() const override;

    /// Seconds since the start of the current run.
    double getElapsed() const { return elapsed_; }

protected:
    double elapsed_ = 0;
    bool firstStepDone_ = false;
};

}  // namespace engine
