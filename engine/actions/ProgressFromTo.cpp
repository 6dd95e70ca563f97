#include "actions/ProgressFromTo.h"

#include "scene/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return createAutoreleased<ProgressFromTo>(duration, from, to);
}

bool ProgressFromTo::init(float duration, float from, float to) {
    from_ = from;
    to_ = to;
    return initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    auto* bar = dynamic_cast<ProgressTimer*>(getTarget());
    if (!bar) return;
    // At the end the value itself: from + (to - from) x 1 can miss it by a rounding step.
    bar->setPercentage(t == 1 ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

}  // namespace engine
