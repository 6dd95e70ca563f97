#pragma once
#include <cstdint>

#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {

/// Runs its inner action `times` times in a row (any unsigned 32-bit count). Each cycle ends
/// with update(1) and stop() and the next starts the inner action afresh. Cycles are counted,
/// and the time inside a cycle is taken from the double elapsed time, so timing stays exact
/// over billions of cycles. An inner action of no length runs all its cycles in one step.
class Repeat : public ActionInterval {
public:
    /// `action` run `times` times; null when `action` is null.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    /// Keeps the inner action and the count; false when `action` is null.
    bool init(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    /// Starts the first cycle.
    void startWithTarget(Node* target) override;
    /// Stops the running cycle, then this action.
    void stop() override;
    /// Goes to the time `t` x duration.
    void update(float t) override;
    /// Ends the cycles due by `seconds` and advances the current one.
    void advanceTo(double seconds) override;
    /// A fresh copy that has not started.
    Repeat* clone() const override;
    /// The action that undoes this one (null when a member has none).
    Repeat* reverse() const override;

    /// The repeated action.
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    /// The number of cycles asked for.
    unsigned int getTimes() const { return times_; }
    /// The number of cycles finished in the current run.
    std::uint64_t getCompletedCycles() const { return cycles_; }

private:
    void startInner();
    bool finishCycle(double innerLength, unsigned run);

    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_ = 0;
    std::uint64_t cycles_ = 0;
    bool innerRunning_ = false;
};

}  // namespace engine
