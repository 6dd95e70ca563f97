/*
 * Turns raw touch and key events into calls on a scene's handlers, and guards the two things that
 * must end exactly once: a held tool and the scene itself. The touch listener's callbacks note the
 * touch in hand around each handler, which is how holdTool learns which finger picked the tool up.
 * checkHeldTool later compares that finger with the dispatcher and sends a stranded tool home.
 * leaveScene sets one flag on the outermost SceneLayer, so layers nested in it share a single way
 * out, then freezes the whole node tree before the replacement.
 */
#include "toolkit/SceneLayer.h"

#include <algorithm>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseBackOut.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Touch.h"
#include "scene/Scene.h"
#include "toolkit/Sounds.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/ZorderLocal.h"
#include "toolkit/demoClass.h"

using namespace engine;

bool SceneLayer::onTouchesBegan(Touch* touch, Event*) {
    // Stored before anything else, so that an override calling this first can test touchPoint
    // through touched().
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
    // A finger lifted while the listener was off never reached endTouch, so a tool it held is sent
    // home as soon as touches are heard again.
    checkHeldTool();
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

void SceneLayer::Touch_Enable() {
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    checkHeldTool();
}

void SceneLayer::Touch_Disable() { Director::getInstance()->getEventDispatcher()->setEnabled(false); }

void SceneLayer::EnabledKeyBack() {
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void SceneLayer::Touch_Method(float delay) {
    // The lock applies even when the listener is already off; the timer below is what ends it.
    DisableTouch();
    // The member function is the timer's identity: cancel first so the new delay counts from now.
    unschedule(&SceneLayer::EnableTouch);
    scheduleOnce(&SceneLayer::EnableTouch, delay);
}

void SceneLayer::HoldTouchOff(float delay) { Touch_Method(delay); }

void SceneLayer::HoldDispatchOff(float delay) {
    Touch_Disable();
    // Cancels only the dispatch timer. A pending EnableTouch from Touch_Method keeps its own time,
    // so the two locks run independently.
    unschedule(&SceneLayer::Touch_Enable);
    scheduleOnce(&SceneLayer::Touch_Enable, delay);
}

void SceneLayer::Touch_End_MovingSprite(Node* sprite, const Vec2& position) {
    // The lock outlasts the move by 0.05 s (0.5 against 0.45), so the sprite has landed before
    // touches return. It is taken even when there is no sprite.
    Touch_Method(0.5f);
    if (!sprite) return;
    // Let go before the move starts; otherwise the next checkHeldTool would find the finger up and
    // start a second move, to the tool's home.
    if (sprite == held_.get()) releaseTool();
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
    // Registered but deaf until EnableKeyBack runs, so a back key released during the scene's
    // first moments does nothing.
    keyListener->setEnabled(false);
    scheduleOnce(&SceneLayer::EnableKeyBack, enableDelay);
}

void SceneLayer::addLateKeyBack(float delay) { scheduleOnce(&SceneLayer::EnabledKeyBack, delay); }

void SceneLayer::addTouchListener() {
    touchListener = EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return beginTouch(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) {
        touchInHand_ = touch;
        onTouchesMoved(touch, event);
        touchInHand_ = nullptr;
    };
    // The system taking a finger away (a call coming in) ends its touch as a lift would.
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { endTouch(touch, event); };
    touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { endTouch(touch, event); };
    // Touches are left available to other listeners even after this layer claims them.
    touchListener->setSwallowTouches(false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
}

bool SceneLayer::beginTouch(Touch* touch, Event* event) {
    if (isLeaving()) return false;
    // Runs before the handler, so a tool left over from an earlier finger is already on its way
    // home when the scene sees the new touch.
    checkHeldTool();
    // Set only while the handler runs; holdTool reads it there.
    touchInHand_ = touch;
    const bool claimed = onTouchesBegan(touch, event);
    touchInHand_ = nullptr;
    return claimed;
}

void SceneLayer::endTouch(Touch* touch, Event* event) {
    touchInHand_ = touch;
    onTouchesEnded(touch, event);
    touchInHand_ = nullptr;
    // The scene heard the lift and still holds the tool: it goes back rather than hang in the air.
    checkHeldTool();
}

void SceneLayer::holdTool(Node* tool, const Vec2& home) {
    held_ = tool;
    heldHome_ = home;
    // Keeps a reference to the touch, so it can still be asked about after the handler returns.
    // Called outside a handler, this is null and the next checkHeldTool treats the tool as lost.
    heldTouch_ = touchInHand_;
    // A lift that never reaches the scene (its listener locked, the dispatch off) is seen here.
    if (tool) schedule([this](float) { checkHeldTool(); }, "held tool");
}

void SceneLayer::releaseTool() {
    held_ = nullptr;
    heldTouch_ = nullptr;
    unschedule("held tool");
}

namespace {

// A window point moved inside the window's edges.
Vec2 keptInWindow(const Vec2& world) {
    const Size win = Director::getInstance()->getWinSize();
    // Each axis is clamped alone: in a 1024 by 768 window, (-20, 800) becomes (0, 768).
    return Vec2(std::clamp(world.x, 0.0f, win.width), std::clamp(world.y, 0.0f, win.height));
}

}  // namespace

void SceneLayer::restTool() {
    if (Node* tool = held_.get(); tool && tool->getParent()) {
        Node* parent = tool->getParent();
        // A position is in the parent's space and the window's edges are in world space, so the
        // point goes out to world space, is clamped and comes back.
        tool->setPosition(parent->convertToNodeSpace(keptInWindow(parent->convertToWorldSpace(tool->getPosition()))));
    }
    releaseTool();
}

Node* SceneLayer::heldTool() const { return held_.get(); }

void SceneLayer::toolLiftLost() {
    // releaseTool clears held_, so the tool is referenced here first. Releasing before the move
    // also keeps a later check from sending it home twice.
    RefPtr<Node> tool = held_;
    const Vec2 home = heldHome_;
    releaseTool();
    if (tool) tool->runAction(EaseBackOut::create(MoveTo::create(0.45f, home)));
}

void SceneLayer::checkHeldTool() {
    // A scene on its way out leaves the tool alone, so no new move starts in a frozen tree.
    if (!held_ || isLeaving()) return;
    if (!heldTouch_ || !Director::getInstance()->getEventDispatcher()->isTouchDown(heldTouch_.get())) toolLiftLost();
}

bool SceneLayer::touched(const Node* node) const { return node && node->getBoundingBox().containsPoint(touchPoint); }

Vec2 SceneLayer::withinWindow(const Vec2& point) const {
    return convertToNodeSpace(keptInWindow(convertToWorldSpace(point)));
}

Vec2 SceneLayer::storeTouch(Touch* touch) {
    Vec2 unused;
    return storeTouch(touch, nullptr, unused);
}

namespace {

// Timers, actions and touch or key listeners of `node` and of everything below it.
void freezeTree(Node* node, EventDispatcher* dispatcher) {
    node->unscheduleAllCallbacks();
    node->stopAllActions();
    dispatcher->pauseEventListenersForTarget(node);
    // Children are frozen one by one because each node has its own timers, actions and listeners.
    for (const auto& child : node->getChildren()) freezeTree(child.get(), dispatcher);
}

}  // namespace

SceneLayer* SceneLayer::exitOwner() {
    SceneLayer* owner = this;
    // The walk goes on to the root instead of stopping at the first match, so the outermost layer
    // wins. For an overlay inside a board inside a scene layer, all three answer with the scene
    // layer.
    for (Node* node = getParent(); node; node = node->getParent())
        if (auto* layer = dynamic_cast<SceneLayer*>(node)) owner = layer;
    return owner;
}

// The walk changes nothing, so the cast only lets both versions share it.
const SceneLayer* SceneLayer::exitOwner() const { return const_cast<SceneLayer*>(this)->exitOwner(); }

bool SceneLayer::isLeaving() const { return exitOwner()->leaving_; }

void SceneLayer::freezeScene(bool stopSounds) {
    if (stopSounds) AudioEngine::getInstance()->stopAllEffects();
    // Starts from the topmost node, so siblings of this layer are frozen too.
    Node* root = this;
    while (root->getParent()) root = root->getParent();
    freezeTree(root, Director::getInstance()->getEventDispatcher());
}

bool SceneLayer::leaveScene(const std::function<Scene*()>& next, const SceneExit& how) {
    SceneLayer* owner = exitOwner();
    if (owner->leaving_) return false;
    // Set before the rest, so a second request is refused and both beginTouch and checkHeldTool
    // stand down from here on.
    owner->leaving_ = true;
    releaseTool();
    // An overlay and its owner may each hold a tool; when they are the same layer, the second
    // release changes nothing.
    owner->releaseTool();
    freezeScene(how.stopSounds);
    // Played after the freeze, which would otherwise cut the click off with the other effects.
    if (how.click) TapSound();
    auto replace = [next] {
        // The next scene starts with the dispatch on (this one, its listeners held, hears nothing):
        // whatever this scene switched off is not handed on, and the next scene's set-up may switch
        // it off again; a transition switches it off for its own length.
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
        if (Scene* scene = next ? next() : nullptr) Director::getInstance()->replaceScene(scene);
    };
    // The wait is started after the freeze, since freezing stops every action in the tree. With no
    // delay the replacement happens within this call.
    if (how.delay > 0)
        owner->runAction(Sequence::create(DelayTime::create(how.delay), CallFunc::create(replace), nullptr));
    else
        replace();
    return true;
}

Vec2 SceneLayer::storeTouch(Touch* touch, const Node* subLayer, Vec2& subPoint) {
    const Vec2 gl = Director::getInstance()->convertToGL(touch->getLocationInView());
    if (subLayer) subPoint = subLayer->convertToNodeSpace(gl);
    // The layer's own conversion is separate from the sub-layer's, so touchPoint means the same
    // whether or not a zoom view is passed.
    touchPoint = convertToNodeSpace(gl);
    return touchPoint;
}

bool SceneLayer::hasOverlay(int tag) const { return getChildByTag(tag) != nullptr; }

void SceneLayer::logTouchPoint(int decimals) const {
    // Only 2 selects the finer form; any other value prints whole numbers, so an x of 120.26 shows
    // as 120.
    if (decimals == 2)
        log("Vec2(POSX*%.2f,POSY*%.2f)", touchPoint.x, touchPoint.y);
    else
        log("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint.x, touchPoint.y);
}
