#pragma once
#include <initializer_list>
#include <string>

#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "runtime/EventKeyboard.h"
#include "runtime/EventListenerKeyboard.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "scene/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

/// What every screen of the game shares: the set-up opening, one touch listener bound to the
/// three touch handlers, the back key, the input switches and the lock-outs.
///
/// Scenes derive through SceneTemplate<T>, which adds the factories. Every member of a scene
/// class has a default initialiser, so a member that neither the constructor nor init() sets
/// reads 0, false or empty.
class SceneLayer : public engine::Layer {
public:
    /// Tag under which a scene adds the level-complete overlay.
    static constexpr int CompleteScreenTag = 2000;
    /// Tag under which an eye scene adds its progress board.
    static constexpr int BoardTag = 6470;
    /// Prefix of most analytics screen names.
    static constexpr const char* kScreenPrefix = "Moonclinic : ";

    /// The last touch in this layer's space, written at the start of every touch handler.
    engine::Vec2 touchPoint{};
    /// The scene's touch listener (kept by the scenes that switch it).
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener{};
    /// The scene's back-key listener (kept by the own-listener scenes).
    engine::RefPtr<engine::EventListenerKeyboard> keyListener{};

    /// A key was released; code 6 is the back key, every other code is ignored.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    // The three touch handlers come after the layer's own operations, in this order.
    /// A touch went down; a scene claims every touch it hears.
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    /// A claimed touch moved.
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    /// A claimed touch lifted.
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    /// Switches this scene's touch listener on.
    virtual void EnableTouch();
    /// Switches this scene's touch listener off.
    virtual void DisableTouch();
    /// Switches this scene's back-key listener on.
    virtual void EnableKeyBack();
    /// Switches this scene's back-key listener off.
    virtual void DisableKeyBack();
    /// Switches the whole event dispatch on (every listener, keys too).
    virtual void Touch_Enable();
    /// Switches the whole event dispatch off; the state outlives the scene.
    virtual void Touch_Disable();
    /// Creates and registers a back-key listener, switched on; it is not kept.
    virtual void EnabledKeyBack();

    /// Locks the touch listener for `delay` seconds; a later lock-out replaces a pending one.
    void Touch_Method(float delay);
    /// Touch_Method under the name some scenes use.
    void HoldTouchOff(float delay);
    /// The whole-dispatch lock-out: Touch_Disable now, Touch_Enable `delay` seconds after the last call.
    void HoldDispatchOff(float delay);
    /// A dragged item goes back: a 0.5 s lock-out, a 0.45 s back-out move to `position`, then local z 1.
    void Touch_End_MovingSprite(engine::Node* sprite, const engine::Vec2& position);

protected:
    /// Opening steps of init(): the layer's set-up, the analytics screen view and the promotion
    /// calls; false only when the layer's set-up fails.
    bool initScene(const std::string& screenName);
    /// The own-listener back key: a listener switched off now and on after `enableDelay` seconds.
    void addKeyListener(float enableDelay = 1.0f);
    /// The late back key: EnabledKeyBack once after `delay` seconds.
    void addLateKeyBack(float delay = 1.0f);
    /// Registers the touch listener bound to the three handlers (not swallowing).
    void addTouchListener();
    /// Lets a cancelled touch end like a lifted finger (onTouchesEnded), so a tool in hand goes back.
    void endCancelledTouches();
    /// Stores the touch's location in this layer's space as touchPoint and returns it.
    engine::Vec2 storeTouch(engine::Touch* touch);
    /// As storeTouch, and also keeps the location in the space of `subLayer` (a zoom view) in
    /// `subPoint`, however `subLayer` is scaled.
    engine::Vec2 storeTouch(engine::Touch* touch, const engine::Node* subLayer, engine::Vec2& subPoint);
    /// Stops what the scene has going before it is left, so that nothing of it goes on into the
    /// transition (a sound due to start, a step due to act): every sound effect, and every timer
    /// and action of this layer, of every node below it and of `helpers` (reward layers with a
    /// burst pending that live outside the layer).
    void stopSceneWork(std::initializer_list<engine::Node*> helpers = {});
    /// Whether a child with `tag` (an overlay guard) exists.
    bool hasOverlay(int tag) const;
    /// Logs touchPoint in design terms, "Vec2(POSX*%.0f,POSY*%.0f)" (or with two decimals).
    void logTouchPoint(int decimals = 0) const;
};
