#pragma once
#include "base/Geometry.h"
#include "scene/Layer.h"

namespace engine {
class Event;
class Scene;
class Sprite;
class Touch;
}

/// The hint overlay a level scene puts over its content: a bobbing arrow at a target, a tapping
/// hand, arrows and a hand that slide from one point to another, and a pulsing ring. It hides a
/// hint sprite by parking it far off the screen or making it transparent, never by removing it.
class HintAnimation : public engine::Layer {
public:
    /// A new overlay with every hint sprite parked; null when its set-up fails.
    static HintAnimation* create();
    /// A new scene whose only child is a new overlay.
    static engine::Scene* createScene();
    ~HintAnimation() override;

    /// Builds the hint sprites in their start state.
    bool init() override;
    /// Keeps the touch point; returns true (never registered).
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    /// Keeps the touch point (never registered).
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    /// Keeps the touch point and logs it in design terms (never registered).
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    /// Turns the pointing arrow to `rotation` at once and, after `delay`, bobs it at `position`
    /// towards the side given by `direction` (0 to 7; other values keep it still).
    void ShowArrowHint(const engine::Vec2& position, float rotation, float delay, int direction);
    /// Stops the pointing arrow and parks it off the screen (still opaque and visible).
    void HideArrowHint();
    /// After `delay`, shows the tapping hand at `position` (its top-left corner) pressing again and again.
    void ShowTapHintHand(const engine::Vec2& position, float rotation, float delay);
    /// Stops and parks the hand, the ring and the tapping hand; the arrows stay as they are.
    void HideHint();
    /// Slides the moving arrow, turned by hintAngle, from (x1, y1) to (x2, y2) (both shifted 50
    /// units right) `repeat` times (-1: for ever), `moveTime` seconds a pass, after `delay`.
    void OneWayHintAnimation_olund(float delay, float x1, float y1, float x2, float y2, int repeat, float moveTime);
    /// The same slide with the hand.
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, float moveTime);
    /// The same slide with the second arrow, which does not vanish between passes.
    void OneWayHintAnimation_tarvik(float delay, float x1, float y1, float x2, float y2, int repeat, float moveTime);
    /// The hand moves from (x1, y1) to (x2, y2) and back, `repeat` times, `moveTime` seconds each way.
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, int moveTime);
    /// The hand blinks at `position` for ever.
    void BlinkHint(const engine::Vec2& position);
    /// The hand blinks at `position`, unseen until `delay` has passed.
    void BlinkHint(const engine::Vec2& position, float delay);
    /// After `delay`, the ring pulses at `position` for ever.
    void RoundHint(const engine::Vec2& position, float delay);
    /// A smaller ring pulse.
    void RoundHint_small(const engine::Vec2& position, float delay);
    /// Stops the ring and parks it.
    void HideRoundHint();

    engine::Vec2 touchPoint;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* hintRing = nullptr;
    engine::Sprite* tapHand = nullptr;
    engine::Sprite* arrowHint = nullptr;
    engine::Sprite* slideArrow2 = nullptr;
    engine::Sprite* slideArrow = nullptr;
    /// Rotation in degrees of the sliding and blinking hints; scenes write it before a slide.
    int hintAngle = 0;

private:
    /// A hint sprite in its start state: parked, transparent, at SCALEXY.
    engine::Sprite* parkedSprite(const char* file);
    /// Keeps the touch location in this layer's space.
    void keepTouchPoint(engine::Touch* touch);
    /// Runs the slide of `sprite` from (x1, y1) to (x2, y2), both shifted right, `repeat` passes after `delay`.
    void slide(engine::Sprite* sprite, float delay, float x1, float y1, float x2, float y2, int repeat, float moveTime,
               bool vanishBetweenPasses);
    /// The hand's endless blink at `position`, turned by hintAngle (its actions already stopped).
    void blink(const engine::Vec2& position);
    /// The ring pulse with the given factors.
    void ring(const engine::Vec2& position, float delay, float startScale, float showScale, float low, float high);
};
