/*
 * Sizes the node to the window once, in init(); nothing here follows a later change of window
 * size.
 */
#include "scene/Layer.h"

#include "runtime/Director.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
