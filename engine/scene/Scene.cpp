/*
 * Builds a root node whose centred anchor is ignored for positioning, sized from the Director when
 * init() runs.
 */
#include "scene/Scene.h"

#include "runtime/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
