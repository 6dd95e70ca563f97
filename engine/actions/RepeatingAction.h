#pragma once
#include <cstdint>
#include <limits>

#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {

/// The base of Repeat and RepeatForever: runs an inner action cycle after cycle, up to a count
/// or without end. Each cycle ends with update(1) and stop() and the next starts the inner
/// action afresh. Cycles are counted, and the time inside a cycle is taken from the double
/// elapsed time, so timing stays exact over billions of cycles. An inner action of no length
/// runs all its cycles in one step under a count, and one cycle per step without end.
class RepeatingAction : public ActionInterval {
public:
    ~RepeatingAction() override;

    /// Starts the first cycle (none for a count of 0).
    void startWithTarget(Node* target) override;
    /// Stops the running cycle, then this action.
    void stop() override;
    /// Ends the cycles due by `seconds` and advances the current one.
    void advanceTo(double seconds) override;

    /// The repeated action.
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    /// The number of cycles finished in the current run.
    std::uint64_t getCompletedCycles() const { return cycles_; }

protected:
    /// The count of a repeat without end.
    static constexpr std::uint64_t FOREVER = std::numeric_limits<std::uint64_t>::max();

    /// Keeps the inner action and the count (FOREVER for no end) and sets the length; false
    /// when `action` is null.
    bool initCycles(FiniteTimeAction* action, std::uint64_t count);
    /// The count asked for (FOREVER for no end).
    std::uint64_t getCycleCount() const { return count_; }

private:
    void advanceFully(double seconds, double innerLength);
    void startInner();
    bool finishCycle(double innerLength, unsigned run);
    std::uint64_t dueCycles(double seconds, double innerLength) const;

    RefPtr<FiniteTimeAction> inner_;
    // Most steps fall well inside the running cycle; before quickEnd_ advanceTo() skips
    // working out the cycles due. Set by a full pass for the inner length quickLength_, and
    // cleared when the cycle ends or the inner action stops. Kept next to inner_, as the
    // steps read them together.
    double quickEnd_ = -std::numeric_limits<double>::infinity();
    double quickLength_ = 0;
    double quickStart_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t cycles_ = 0;
    bool innerRunning_ = false;
};

}  // namespace engine
