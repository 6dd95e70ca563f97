/*
 * Interpolates opacity from the value read at start to a fixed end value, which is set directly at
 * progress 1.
 */
#include "actions/FadeTo.h"

#include <cmath>

#include "scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float seconds, std::uint8_t opacity) { return createAutoreleased<FadeTo>(seconds, opacity); }

bool FadeTo::init(float seconds, std::uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(seconds);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setOpacity(end_);
        return;
    }
    float value = start_ + (static_cast<float>(end_) - start_) * t;
    // From 0 to 255, t = 0.5 gives 127.5 and sets 127; from 255 to 0 it sets 128.
    value = end_ > start_ ? std::floor(value) : std::ceil(value);
    // Eased progress can leave 0..1, so the value is limited before the cast to a byte.
    if (value < 0) value = 0;
    if (value > 255) value = 255;
    target_->setOpacity(static_cast<std::uint8_t>(value));
}

FadeTo* FadeTo::clone() const { return create(getDuration(), end_); }

}  // namespace engine
