/*
 * Turns factors into end scales at each start and lets ScaleTo do the interpolation.
 */
#include "actions/ScaleBy.h"

#include "base/Log.h"

namespace engine {

ScaleBy* ScaleBy::create(float seconds, float factor) { return createAutoreleased<ScaleBy>(seconds, factor, factor); }

ScaleBy* ScaleBy::create(float seconds, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(seconds, factorX, factorY);
}

bool ScaleBy::init(float seconds, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    // The factors stand as end scales only until startWithTarget() replaces them.
    return ScaleTo::init(seconds, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scales read by the base call: 2 with a factor of 1.5 ends at 3. The factors
    // stay unchanged, so a restart multiplies afresh.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    if (factorX_ == 0 || factorY_ == 0) {
        assertReport(false, "a scale by 0 has no reverse");
        return nullptr;
    }
    return create(getDuration(), 1 / factorX_, 1 / factorY_);
}

}  // namespace engine
