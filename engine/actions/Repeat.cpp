#include "actions/Repeat.h"

#include <cmath>

namespace engine {

namespace {
// When cycle `n` starts (0 * infinity would be not-a-number).
double cycleStart(std::uint64_t n, double length) { return n ? static_cast<double>(n) * length : 0.0; }
}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    setExactDuration(times == 0 ? 0.0 : action->getExactDuration() * static_cast<double>(times));
    return true;
}

Repeat::~Repeat() { releaseDriver(inner_.get(), this); }

void Repeat::startInner() {
    setDriver(inner_.get(), this);
    innerRunning_ = true;
    inner_->startWithTarget(target_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    cycles_ = 0;
    innerRunning_ = false;
    if (times_ > 0) startInner();
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) { advanceTo(t >= 1 ? getExactDuration() : t * getExactDuration()); }

// Ends the running cycle and starts the next one; false when a callback removed or restarted
// the repeat.
bool Repeat::finishCycle(double innerLength, unsigned run) {
    inner_->advanceTo(innerLength);
    if (isInterrupted(run)) return false;
    innerRunning_ = false;
    inner_->stop();
    if (isInterrupted(run)) return false;
    ++cycles_;
    if (cycles_ < times_) {
        startInner();
        if (isInterrupted(run)) return false;
    }
    return true;
}

void Repeat::advanceTo(double seconds) {
    elapsed_ = seconds;
    const unsigned run = getRunCount();
    if (cycles_ >= times_) return;
    if (!innerRunning_) {
        startInner();
        if (isInterrupted(run)) return;
    }
    const double length = inner_->getExactDuration();
    // The number of cycles that should be over by now.
    std::uint64_t due;
    if (seconds >= getExactDuration()) {
        due = times_;
    } else if (!(seconds > 0) || !(length > 0)) {
        due = 0;
    } else {
        double whole = std::floor(seconds / length);
        due = whole >= static_cast<double>(times_) ? times_ : static_cast<std::uint64_t>(whole);
        if (due < times_ && seconds - cycleStart(due, length) >= length) ++due;
    }
    while (cycles_ < due)
        if (!finishCycle(length, run)) return;
    if (cycles_ >= times_) return;
    double local = seconds - cycleStart(cycles_, length);
    if (local < 0) local = 0;
    inner_->advanceTo(local);
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* copy = inner_->clone();
    return copy ? create(copy, times_) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

}  // namespace engine
