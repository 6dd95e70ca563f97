/*
 * Interpolates both scales of a node from their values at the start to fixed ends. Subclasses may
 * replace the ends in startWithTarget(), as update() reads them at every step.
 */
#include "actions/ScaleTo.h"

#include "scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float seconds, float scale) { return createAutoreleased<ScaleTo>(seconds, scale, scale); }

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(seconds, scaleX, scaleY);
}

bool ScaleTo::init(float seconds, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(seconds);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

// Uses target_ unchecked, so callers must test it first, as update() does. Equal scales go through
// the single uniform setter.
void ScaleTo::apply(float scaleX, float scaleY) {
    if (scaleX == scaleY) {
        target_->setScale(scaleX);
    } else {
        target_->setScaleX(scaleX);
        target_->setScaleY(scaleY);
    }
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the ends themselves, free of the rounding in the formula below.
    if (t == 1)
        apply(endX_, endY_);
    else
        apply(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), endX_, endY_); }

}  // namespace engine
