#include "actions/RepeatingAction.h"

#include <cmath>

namespace engine {

namespace {

constexpr double kNever = -std::numeric_limits<double>::infinity();

// When cycle `n` starts (0 * infinity would be not-a-number).
double cycleStart(std::uint64_t n, double length) { return n ? static_cast<double>(n) * length : 0.0; }

// A time before which cycle `n` surely goes on, so that skipping dueCycles() there changes
// nothing: (n + 1) x length less 2^-50 of it, far more than the rounding of the division and
// products in dueCycles() (2^-53 each). Lengths of zero or near the denormals and counts beyond
// exact doubles get none.
double surelyInside(std::uint64_t n, double length) {
    const double next = static_cast<double>(n + 1) * length;
    if (n >= (std::uint64_t{1} << 52) || !(next >= 0x1p-960)) return kNever;
    return next * (1 - 0x1p-50);
}

}  // namespace

bool RepeatingAction::initCycles(FiniteTimeAction* action, std::uint64_t count) {
    if (!action) return false;
    inner_ = action;
    count_ = count;
    if (count == FOREVER)
        setExactDuration(std::numeric_limits<double>::infinity());
    else
        setExactDuration(count == 0 ? 0.0 : action->getExactDuration() * static_cast<double>(count));
    return true;
}

RepeatingAction::~RepeatingAction() { releaseDriver(inner_.get(), this); }

void RepeatingAction::startInner() {
    setDriver(inner_.get(), this);
    innerRunning_ = true;
    inner_->startWithTarget(target_);
}

void RepeatingAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycles_ = 0;
    quickEnd_ = kNever;
    innerRunning_ = false;
    if (count_ > 0) startInner();
}

void RepeatingAction::stop() {
    quickEnd_ = kNever;
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// Ends the running cycle and starts the next one; false when a callback removed or restarted
// the repeat.
bool RepeatingAction::finishCycle(double innerLength, unsigned run) {
    quickEnd_ = kNever;
    inner_->advanceTo(innerLength);
    if (isInterrupted(run)) return false;
    innerRunning_ = false;
    inner_->stop();
    if (isInterrupted(run)) return false;
    ++cycles_;
    if (cycles_ < count_) {
        startInner();
        if (isInterrupted(run)) return false;
    }
    return true;
}

// The number of cycles that should be over `seconds` after the start.
std::uint64_t RepeatingAction::dueCycles(double seconds, double length) const {
    const bool forever = count_ == FOREVER;
    if (!(length > 0)) return forever ? cycles_ + 1 : (seconds >= getExactDuration() ? count_ : 0);
    if (!forever && seconds >= getExactDuration()) return count_;
    if (!(seconds > 0)) return 0;
    const double whole = std::floor(seconds / length);
    // Past the count; without end only a time beyond any count (an infinite one) gets here,
    // and it ends one cycle.
    if (!(whole < static_cast<double>(count_))) return forever ? cycles_ + 1 : count_;
    auto due = static_cast<std::uint64_t>(whole);
    if (seconds - cycleStart(due, length) >= length) ++due;
    return due;
}

void RepeatingAction::advanceTo(double seconds) {
    elapsed_ = seconds;
    // Most steps fall inside the cycle that the last full pass left running (and before the
    // end of a counted repeat, which only the full pass handles).
    const double length = inner_->getExactDuration();
    if (seconds < quickEnd_ && length == quickLength_ && seconds < getExactDuration()) {
        const double local = seconds - quickStart_;
        inner_->advanceTo(local > 0 ? local : 0.0);
        return;
    }
    advanceFully(seconds, length);
}

void RepeatingAction::advanceFully(double seconds, double length) {
    // A callback of the inner action may remove or restart this repeat: then this call does no more.
    const unsigned run = getRunCount();
    if (cycles_ >= count_) return;
    if (!innerRunning_) {
        startInner();
        if (isInterrupted(run)) return;
        length = inner_->getExactDuration();
    }
    const std::uint64_t due = dueCycles(seconds, length);
    while (cycles_ < due)
        if (!finishCycle(length, run)) return;
    // An endless repeat of no length ends one cycle per step and does no more.
    if (cycles_ >= count_ || (count_ == FOREVER && !(length > 0))) return;
    quickLength_ = length;
    quickStart_ = cycleStart(cycles_, length);
    quickEnd_ = surelyInside(cycles_, length);
    const double local = seconds - quickStart_;
    inner_->advanceTo(local > 0 ? local : 0.0);
}

}  // namespace engine
