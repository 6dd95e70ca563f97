#pragma once
#include <functional>
#include <string>

#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "runtime/EventKeyboard.h"
#include "runtime/EventListenerKeyboard.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/Touch.h"
#include "scene/Layer.h"

namespace engine {
class Event;
class Scene;
class Touch;
}  // namespace engine

/// How a scene is left (see SceneLayer::leaveScene).
struct SceneExit {
    /// Seconds between the request and the replacement; the scene stands still and deaf meanwhile.
    float delay = 0;
    /// Plays the button click once the scene's sounds are stopped.
    bool click = false;
    /// Stops every sound effect; false only where a voice already playing is meant to run on.
    bool stopSounds = true;
};

/// What every screen of the game shares: the set-up opening, one touch listener bound to the
/// three touch handlers, the back key, the input switches and the lock-outs, the one way out of
/// a scene and the one way a held tool ends.
///
/// Leaving: every way out (home, back, the overlay's buttons, Next, a timed change) calls
/// leaveScene. The first request of a scene wins; the scene's pending work stops and it hears no
/// input from then on, so nothing of it starts after its way out was taken.
///
/// Holding: a scene that lets the child pick a tool up calls holdTool; it calls releaseTool (or
/// restTool, or Touch_End_MovingSprite) when the tool is placed or sent back. A cancelled touch
/// ends like a lift. A tool whose touch ended with the scene still holding it, or whose lift never
/// reached the scene (a lock, a second finger's step), goes back home (toolLiftLost).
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
    /// When it is the held tool, the scene no longer holds it.
    void Touch_End_MovingSprite(engine::Node* sprite, const engine::Vec2& position);

    /// Leaves the scene for the one `next` builds (its transition included). Only the first request
    /// of the scene (its overlay and board included) is taken: it stops the scene's timers, the
    /// actions of its whole tree and, unless `how` says otherwise, its sounds; the scene hears no
    /// touch or key from then on. `next` runs only for that request, at the replacement. False when
    /// an earlier request was taken.
    bool leaveScene(const std::function<engine::Scene*()>& next, const SceneExit& how = {});
    /// Whether a way out of this scene has been taken.
    bool isLeaving() const;

    /// The child picked `tool` up with the touch in hand; it belongs at `home` when not placed.
    void holdTool(engine::Node* tool, const engine::Vec2& home);
    /// The held tool was placed or sent back by the scene: nothing is held any more.
    void releaseTool();
    /// The held tool rests where it was let go, kept within the window; nothing is held any more.
    void restTool();
    /// The tool the child holds, or null.
    engine::Node* heldTool() const;
    /// Whether the touch point lies in `node`'s bounding box (false for no node).
    bool touched(const engine::Node* node) const;
    /// `point` (in this layer's space) moved inside the window's edges.
    engine::Vec2 withinWindow(const engine::Vec2& point) const;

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
    /// The held tool's touch ended without the scene letting go of it, or its lift was lost (the
    /// touch was off while it lifted). Sends the tool home through Touch_End_MovingSprite's move
    /// without its lock; a scene with more to undo (a loop, a zoom) overrides and calls this too.
    virtual void toolLiftLost();
    /// Stores the touch's location in this layer's space as touchPoint and returns it.
    engine::Vec2 storeTouch(engine::Touch* touch);
    /// As storeTouch, and also keeps the location in the space of `subLayer` (a zoom view) in
    /// `subPoint`, however `subLayer` is scaled.
    engine::Vec2 storeTouch(engine::Touch* touch, const engine::Node* subLayer, engine::Vec2& subPoint);
    /// Whether a child with `tag` (an overlay guard) exists.
    bool hasOverlay(int tag) const;
    /// Logs touchPoint in design terms, "Vec2(POSX*%.0f,POSY*%.0f)" (or with two decimals).
    void logTouchPoint(int decimals = 0) const;

private:
    /// The layer that owns the scene's way out: the outermost SceneLayer above (or) this one.
    SceneLayer* exitOwner();
    const SceneLayer* exitOwner() const;
    /// Stops the work of the whole scene and silences its listeners.
    void freezeScene(bool stopSounds);
    /// The touch wrappers: they keep the held tool's touch and end what the scene leaves.
    bool beginTouch(engine::Touch* touch, engine::Event* event);
    void endTouch(engine::Touch* touch, engine::Event* event);
    /// A held tool whose touch is no longer down ends as lost.
    void checkHeldTool();

    bool leaving_ = false;
    engine::RefPtr<engine::Node> held_{};
    engine::Vec2 heldHome_{};
    // The touch that picked the held tool up, and the touch being handled now.
    engine::RefPtr<engine::Touch> heldTouch_{};
    engine::Touch* touchInHand_ = nullptr;
};
