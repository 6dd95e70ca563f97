#include "toolkit/SceneLayer.h"

#include "actions/EaseBackOut.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Touch.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/ZorderLocal.h"
#include "toolkit/demoClass.h"

using namespace engine;

bool SceneLayer::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    return true;
}

void SceneLayer::onTouchesMoved(Touch* touch, Event*) { storeTouch(touch); }

void SceneLayer::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint();
}

void SceneLayer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void SceneLayer::EnableTouch() {
    if (touchListener) touchListener->setEnabled(true);
}

void SceneLayer::DisableTouch() {
    if (touchListener) touchListener->setEnabled(false);
}

void SceneLayer::EnableKeyBack() {
    if (keyListener) keyListener->setEnabled(true);
}

void SceneLayer::DisableKeyBack() {
    if (keyListener) keyListener->setEnabled(false);
}

void SceneLayer::Touch_Enable() { Director::getInstance()->getEventDispatcher()->setEnabled(true); }

void SceneLayer::Touch_Disable() { Director::getInstance()->getEventDispatcher()->setEnabled(false); }

void SceneLayer::EnabledKeyBack() {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void SceneLayer::Touch_Method(float delay) {
    DisableTouch();
    // The member function is the timer's identity: cancel first so the new delay counts from now.
    unschedule(&SceneLayer::EnableTouch);
    scheduleOnce(&SceneLayer::EnableTouch, delay);
}

void SceneLayer::HoldTouchOff(float delay) { Touch_Method(delay); }

void SceneLayer::HoldDispatchOff(float delay) {
    Touch_Disable();
    unschedule(&SceneLayer::Touch_Enable);
    scheduleOnce(&SceneLayer::Touch_Enable, delay);
}

void SceneLayer::Touch_End_MovingSprite(Node* sprite, const Vec2& position) {
    Touch_Method(0.5f);
    if (!sprite) return;
    sprite->runAction(
        Sequence::create(EaseBackOut::create(MoveTo::create(0.45f, position)), ZorderLocal::create(1), nullptr));
}

bool SceneLayer::initScene(const std::string& screenName) {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(screenName);
    demoClass::ZEMPromotion_ShowHomeScreenPopup(false);
    demoClass::ZEMPromotion_HideMoreButton();
    return true;
}

void SceneLayer::addKeyListener(float enableDelay) {
    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener.get(), this);
    keyListener->setEnabled(false);
    scheduleOnce(&SceneLayer::EnableKeyBack, enableDelay);
}

void SceneLayer::addLateKeyBack(float delay) { scheduleOnce(&SceneLayer::EnabledKeyBack, delay); }

void SceneLayer::addTouchListener() {
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchesBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchesMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchesEnded(touch, event); };
    touchListener->setSwallowTouches(false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
}

void SceneLayer::endCancelledTouches() {
    if (touchListener)
        touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchesEnded(touch, event); };
}

Vec2 SceneLayer::storeTouch(Touch* touch) {
    Vec2 unused;
    return storeTouch(touch, nullptr, unused);
}

namespace {

void stopTreeWork(Node* node) {
    node->unscheduleAllCallbacks();
    node->stopAllActions();
    for (const auto& child : node->getChildren()) stopTreeWork(child.get());
}

}  // namespace

void SceneLayer::stopSceneWork(std::initializer_list<Node*> helpers) {
    AudioEngine::getInstance()->stopAllEffects();
    stopTreeWork(this);
    for (Node* helper : helpers)
        if (helper) stopTreeWork(helper);
}

Vec2 SceneLayer::storeTouch(Touch* touch, const Node* subLayer, Vec2& subPoint) {
    const Vec2 gl = Director::getInstance()->convertToGL(touch->getLocationInView());
    if (subLayer) subPoint = subLayer->convertToNodeSpace(gl);
    touchPoint = convertToNodeSpace(gl);
    return touchPoint;
}

bool SceneLayer::hasOverlay(int tag) const { return getChildByTag(tag) != nullptr; }

void SceneLayer::logTouchPoint(int decimals) const {
    if (decimals == 2)
        log("Vec2(POSX*%.2f,POSY*%.2f)", touchPoint.x, touchPoint.y);
    else
        log("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint.x, touchPoint.y);
}
