/*
 * Fills a bar from the percentage it shows at the start, leaving the interpolation to
 * ProgressFromTo.
 */
#include "actions/ProgressTo.h"

#include "scene/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createAutoreleased<ProgressTo>(duration, percent);
}

// The start of 0 holds only until startWithTarget() reads the bar.
bool ProgressTo::init(float duration, float percent) { return ProgressFromTo::init(duration, 0, percent); }

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // A second fill starts from wherever the bar stands now.
    if (auto* bar = dynamic_cast<ProgressTimer*>(target)) from_ = bar->getPercentage();
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

// Before the first start from_ is still 0, so this would empty the bar.
ProgressTo* ProgressTo::reverse() const { return create(getDuration(), from_); }

}  // namespace engine
