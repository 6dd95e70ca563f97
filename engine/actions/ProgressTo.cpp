#include "actions/ProgressTo.h"

#include "scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createAutoreleased<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    to_ = percent;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A second fill starts from wherever the bar stands now.
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) from_ = bar->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* bar = dynamic_cast<ProgressTimer*>(getTarget())) bar->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

ProgressTo* ProgressTo::reverse() const { return create(getDuration(), from_); }

}  // namespace engine
