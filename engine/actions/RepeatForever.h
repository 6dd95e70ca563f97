#pragma once
#include <cstdint>

#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {

/// Runs its inner action again and again until removed; it never ends by itself. Each cycle
/// ends with update(1) and stop(). An inner action of no length (a callback, say) runs once
/// per step, that is once per frame.
class RepeatForever : public ActionInterval {
public:
    /// `action` repeated without end; null when `action` is null.
    static RepeatForever* create(FiniteTimeAction* action);

    /// Keeps the inner action; false when it is null.
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;

    /// Starts the first cycle.
    void startWithTarget(Node* target) override;
    /// Stops the running cycle, then this action.
    void stop() override;
    /// Never: only removal ends it.
    bool isDone() const override;
    /// Ends the cycles due by `seconds` (one per call for a zero length) and advances the current one.
    void advanceTo(double seconds) override;
    /// A fresh copy that has not started.
    RepeatForever* clone() const override;
    /// The action that undoes this one (null when a member has none).
    RepeatForever* reverse() const override;

    /// The repeated action.
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    /// The number of cycles finished in the current run.
    std::uint64_t getCompletedCycles() const { return cycles_; }

private:
    void startInner();
    bool finishCycle(double innerLength, unsigned run);

    RefPtr<FiniteTimeAction> inner_;
    std::uint64_t cycles_ = 0;
    bool innerRunning_ = false;
};

}  // namespace engine
