#include "actions/RepeatForever.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// When cycle `n` starts (0 * infinity would be not-a-number).
double cycleStart(std::uint64_t n, double length) { return n ? static_cast<double>(n) * length : 0.0; }
}  // namespace

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    inner_ = action;
    setExactDuration(std::numeric_limits<double>::infinity());
    return true;
}

RepeatForever::~RepeatForever() { releaseDriver(inner_.get(), this); }

void RepeatForever::startInner() {
    setDriver(inner_.get(), this);
    innerRunning_ = true;
    inner_->startWithTarget(target_);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycles_ = 0;
    startInner();
}

void RepeatForever::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

bool RepeatForever::isDone() const { return false; }

// Ends the running cycle and starts the next one; false when a callback removed or restarted
// the repeat.
bool RepeatForever::finishCycle(double innerLength, unsigned run) {
    inner_->advanceTo(innerLength);
    if (isInterrupted(run)) return false;
    innerRunning_ = false;
    inner_->stop();
    if (isInterrupted(run)) return false;
    ++cycles_;
    startInner();
    return !isInterrupted(run);
}

void RepeatForever::advanceTo(double seconds) {
    elapsed_ = seconds;
    const unsigned run = getRunCount();
    if (!innerRunning_) {
        startInner();
        if (isInterrupted(run)) return;
    }
    const double length = inner_->getExactDuration();
    if (!(length > 0)) {
        finishCycle(0, run);
        return;
    }
    if (!(seconds > 0)) {
        inner_->advanceTo(0);
        return;
    }
    double whole = std::floor(seconds / length);
    auto due = static_cast<std::uint64_t>(whole);
    if (seconds - cycleStart(due, length) >= length) ++due;
    while (cycles_ < due)
        if (!finishCycle(length, run)) return;
    double local = seconds - cycleStart(cycles_, length);
    inner_->advanceTo(local > 0 ? local : 0.0);
}

RepeatForever* RepeatForever::clone() const {
    FiniteTimeAction* copy = inner_->clone();
    return copy ? create(copy) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back) : nullptr;
}

}  // namespace engine
