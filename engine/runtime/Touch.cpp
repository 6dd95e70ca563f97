/*
 * Stores a finger's points in view pixels and converts them through the director only when GL
 * points are asked for.
 */
#include "runtime/Touch.h"

#include "runtime/Director.h"

namespace engine {

Touch::Touch(int id, const Vec2& viewPoint) : id_(id), start_(viewPoint), previous_(viewPoint), point_(viewPoint) {}

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(point_); }

Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(previous_); }

Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(start_); }

void Touch::moveTo(const Vec2& viewPoint) {
    // Saved before point_ is overwritten, so getDelta() covers just the latest move.
    previous_ = point_;
    point_ = viewPoint;
}

}  // namespace engine
