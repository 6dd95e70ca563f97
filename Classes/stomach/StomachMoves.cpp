/*
 * Turns design points into window points and builds the small actions, the back-key listener and
 * the round fade that the stomach scenes share. The functions keep no state of their own: the
 * caller runs or shows what they return, and only addIdleKeyListener changes the scene it is
 * given.
 */
#include "stomach/StomachMoves.h"

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Spawn.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerKeyboard.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/SceneLayer.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace stomach {

// For {106, 540, -2} the x is 106 * POSX() less twice I5_Width; the margin itself is not scaled,
// and y gets none.
Vec2 edge(const EdgePoint& p) { return Vec2(p.x * POSX() + p.i5 * static_cast<float>(I5_Width), p.y * POSY()); }

// An exact comparison: a node counts as parked only while its position is kFarAway itself, not
// while it is still sliding there.
bool isParked(const Node* node) { return node->getPosition() == kFarAway; }

Animate* frames(std::initializer_list<const char*> files, float seconds) {
    Animation* animation = Animation::create();
    for (const char* file : files) animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(seconds);
    return Animate::create(animation);
}

FiniteTimeAction* scaleAndMove(float seconds, float scale, const Vec2& to) {
    return Spawn::create(ScaleTo::create(seconds, scale), MoveTo::create(seconds, to), nullptr);
}

void addIdleKeyListener(SceneLayer* scene) {
    scene->keyListener = EventListenerKeyboard::create();
    scene->keyListener->onKeyReleased = [scene](EventKeyboard::KeyCode code, Event* event) {
        scene->onKeyReleased(code, event);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(scene->keyListener.get(),
                                                                                          scene);
    scene->keyListener->setEnabled(false);
}

Scene* levelSelectFade(float seconds, const Color3B& colour) {
    return TransitionRoundFade::create(seconds, Level_Screen::createScene(), colour);
}

}  // namespace stomach
