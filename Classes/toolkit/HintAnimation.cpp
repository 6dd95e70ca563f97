/*
 * Plays hints on a fixed set of sprites that init builds and that stay children of the layer.
 * Starting a hint stops the old actions of its sprite and runs new ones; hiding it stops them and
 * moves the sprite far away. The one-way hand slide, the two-way slide and the blink share
 * hintHand, so starting one ends another, while the arrows, the tap hand and the ring can run
 * beside it. The slides, the blink and the ring read hintAngle when they start, so a later change
 * does not turn a running hint.
 */
#include "toolkit/HintAnimation.h"

#include <string>

#include "actions/Actions.h"
#include "core/DesignSpace.h"
#include "base/Log.h"
#include "runtime/Director.h"
#include "runtime/Touch.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "toolkit/SpriteFactory.h"

using namespace engine;

namespace {

// Parking places: far outside the window, so hidden hints also drop out of every hit test.
const Vec2 kStartPark(1000000, 1000000);
const Vec2 kArrowPark(10000, 10000);
const Vec2 kHandPark(10000, 100000);

// Counts for "until the next call": the pointing arrow and the tap hand.
constexpr unsigned kEndless = 4294967294u;

// Gives the far end of the bob relative to the target, with y pointing up: 0 dips 15 units below
// it, 2 swings 15 to the right. Directions 4 to 7 move 15 on both axes, so their path is longer,
// about 21 units.
Vec2 bobOffset(int direction) {
    switch (direction) {
        case 0: return {0, -15};
        case 1: return {0, 15};
        case 2: return {15, 0};
        case 3: return {-15, 0};
        case 4: return {-15, -15};
        case 5: return {15, 15};
        case 6: return {15, -15};
        case 7: return {-15, 15};
        default: return {0, 0};
    }
}

}  // namespace

HintAnimation* HintAnimation::create() { return createAutoreleased<HintAnimation>(); }

Scene* HintAnimation::createScene() {
    Scene* scene = Scene::create();
    // If the overlay cannot be built, the caller still gets a scene, only an empty one.
    if (HintAnimation* layer = HintAnimation::create()) scene->addChild(layer);
    return scene;
}

HintAnimation::~HintAnimation() = default;

Sprite* HintAnimation::parkedSprite(const char* file) {
    Sprite* sprite = Sprite::create(file);
    sprite->setScale(SCALEXY());
    sprite->setPosition(kStartPark);
    addChild(sprite);
    sprite->setOpacity(0);
    return sprite;
}

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    // Built first, because the tap hand below borrows its texture.
    hintHand = parkedSprite("Indication_Hand.png");
    slideArrow = parkedSprite("Common_hint_Arrow.png");
    slideArrow2 = parkedSprite("Common_hint_Arrow.png");
    hintRing = parkedSprite("Indication.png");

    // The tap hand starts invisible at the origin rather than parked.
    tapHand = Sprite::createWithTexture(hintHand->getTexture());
    if (!tapHand) return false;
    tapHand->setAnchorPoint(Vec2(0, 1));
    tapHand->setScale(SCALEXY());
    addChild(tapHand);
    tapHand->setVisible(false);

    // Parking alone hides this arrow. ShowArrowHint changes neither opacity nor visibility, so a
    // transparent arrow would stay unseen.
    arrowHint = createSprite(this, "Common_hint_Arrow.png", kArrowPark, 20);
    return true;
}

void HintAnimation::keepTouchPoint(Touch* touch) {
    if (!touch) return;
    // Touch locations in the view count y downwards; convertToGL flips them before the change into
    // layer space.
    touchPoint = convertToNodeSpace(Director::getInstance()->convertToGL(touch->getLocationInView()));
}

bool HintAnimation::onTouchesBegan(Touch* touch, Event*) {
    keepTouchPoint(touch);
    return true;
}

void HintAnimation::onTouchesMoved(Touch* touch, Event*) { keepTouchPoint(touch); }

void HintAnimation::onTouchesEnded(Touch* touch, Event*) {
    keepTouchPoint(touch);
    const std::string rule(44, '=');
    log("%s", rule.c_str());
    // Coordinates are rounded to whole numbers: a point at (120.4, 80) logs as
    // Vec2(POSX*120,POSY*80).
    log("Vec2(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
    log("%s", rule.c_str());
}

void HintAnimation::ShowArrowHint(const Vec2& position, float rotation, float delay, int direction) {
    arrowHint->stopAllActions();
    const Vec2 d = bobOffset(direction);
    arrowHint->setRotation(rotation);
    // Both moves have absolute ends, so the arrow cannot drift over many passes. With position
    // (100, 200) and direction 0 it goes to (100, 185) and back, one second a pass.
    auto* bob = Sequence::create(MoveTo::create(0.5f, position + d), MoveTo::create(0.5f, position), nullptr);
    // Until the delay ends the arrow stays where it was, parked or at its previous target; Place
    // then makes it jump rather than glide.
    arrowHint->runAction(
        Sequence::create(DelayTime::create(delay), Place::create(position), Repeat::create(bob, kEndless), nullptr));
}

void HintAnimation::HideArrowHint() {
    arrowHint->stopAllActions();
    arrowHint->setPosition(kArrowPark);
}

void HintAnimation::ShowTapHintHand(const Vec2& position, float rotation, float delay) {
    tapHand->stopAllActions();
    // The new position is set at once, so the hand must be hidden until Show runs after the delay.
    tapHand->setVisible(false);
    tapHand->setAnchorPoint(Vec2(0, 1));
    tapHand->setRotation(rotation);
    tapHand->setPosition(position);
    const float s = SCALEXY();
    // One press lasts 1.0 s: 0.3 shrinking to 80 percent, 0.1 held, 0.3 growing back, 0.3 at rest.
    // The scales are absolute, so a hand stopped in mid-press returns to full size.
    auto* press = Sequence::create(ScaleTo::create(0.3f, s * 0.8f), DelayTime::create(0.1f), ScaleTo::create(0.3f, s),
                                   DelayTime::create(0.3f), nullptr);
    tapHand->runAction(Sequence::create(DelayTime::create(delay), Show::create(), Repeat::create(press, kEndless), nullptr));
}

void HintAnimation::HideHint() {
    hintHand->stopAllActions();
    hintHand->setPosition(kHandPark);
    hintHand->setOpacity(0);
    hintRing->stopAllActions();
    hintRing->setPosition(kHandPark);
    hintRing->setOpacity(0);
    // The tap hand keeps its visibility here and is hidden by distance alone.
    tapHand->stopAllActions();
    tapHand->setPosition(kArrowPark);
}

void HintAnimation::slide(Sprite* sprite, float delay, float x1, float y1, float x2, float y2, int repeat,
                          float moveTime, bool vanishBetweenPasses) {
    // The slides point 50 units right of the points the scenes give.
    const float shift = 50 * POSX();
    // Only x is shifted: with POSX() at 2, an x1 of 300 starts at 400.
    const Vec2 start(x1 + shift, y1);
    const Vec2 end(x2 + shift, y2);
    sprite->stopAllActions();
    sprite->setRotation(static_cast<float>(hintAngle));
    // The sprite jumps to the start before the delay. A transparent one appears when the delay
    // ends, but one left opaque by an earlier slide is seen waiting there.
    sprite->setPosition(start);
    // The zero-length move brings the sprite back for the next pass. Between Hide and Show that
    // jump is unseen; in the other form it shows. Either way a pass takes moveTime plus 0.2 s, so
    // three passes of 1.0 s take 3.6 s.
    FiniteTimeAction* pass =
        vanishBetweenPasses
            ? static_cast<FiniteTimeAction*>(Sequence::create(MoveTo::create(moveTime, end), Hide::create(),
                                                              MoveTo::create(0, start), DelayTime::create(0.2f),
                                                              Show::create(), nullptr))
            : Sequence::create(MoveTo::create(moveTime, end), MoveTo::create(0, start), DelayTime::create(0.2f), nullptr);
    // A fade-in of no length makes the sprite opaque; its visibility is left as it was, so an
    // arrow stopped right after a pass's hide stays unseen for its first pass.
    sprite->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0),
                                       Repeat::create(pass, static_cast<unsigned>(repeat)), nullptr));
}

void HintAnimation::OneWayHintAnimation_olund(float delay, float x1, float y1, float x2, float y2, int repeat,
                                              float moveTime) {
    slide(slideArrow, delay, x1, y1, x2, y2, repeat, moveTime, true);
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, float moveTime) {
    slide(hintHand, delay, x1, y1, x2, y2, repeat, moveTime, true);
}

void HintAnimation::OneWayHintAnimation_tarvik(float delay, float x1, float y1, float x2, float y2, int repeat,
                                               float moveTime) {
    slide(slideArrow2, delay, x1, y1, x2, y2, repeat, moveTime, false);
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int repeat, int moveTime) {
    hintHand->stopAllActions();
    hintHand->setRotation(static_cast<float>(hintAngle));
    // A one-way slide stopped between its Hide and Show leaves the hand invisible, and FadeIn
    // changes only opacity, so visibility is restored here.
    hintHand->runAction(Show::create());
    hintHand->setPosition(Vec2(x1, y1));
    const float t = static_cast<float>(moveTime);
    auto* pass = Sequence::create(MoveTo::create(t, Vec2(x2, y2)), MoveTo::create(t, Vec2(x1, y1)), nullptr);
    // A pass is there and back: moveTime 2 with repeat 3 runs for 12 s after the delay. The cast
    // turns a repeat of -1 into the largest unsigned value, in practice endless.
    hintHand->runAction(Sequence::create(DelayTime::create(delay), FadeIn::create(0),
                                         Repeat::create(pass, static_cast<unsigned>(repeat)), nullptr));
}

void HintAnimation::blink(const Vec2& position) {
    hintHand->setRotation(static_cast<float>(hintAngle));
    hintHand->runAction(Show::create());
    hintHand->setPosition(position);
    // One blink takes 1.5 s: 0.5 fading in, 0.5 held, 0.3 fading out and 0.2 dark.
    hintHand->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.5f), DelayTime::create(0.5f),
                                                               FadeOut::create(0.3f), DelayTime::create(0.2f), nullptr)));
}

void HintAnimation::BlinkHint(const Vec2& position) {
    hintHand->stopAllActions();
    blink(position);
}

void HintAnimation::BlinkHint(const Vec2& position, float delay) {
    hintHand->setScale(0);
    // Must come before both runs below: blink stops nothing itself, so the delayed scale survives
    // beside it.
    hintHand->stopAllActions();
    hintHand->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(0, POSX(), POSY()), nullptr));
    // The blink runs beside the delayed scale, unseen at scale 0 until the delay has passed.
    blink(position);
}

void HintAnimation::ring(const Vec2& position, float delay, float startScale, float showScale, float low, float high) {
    const float s = SCALEXY();
    hintRing->setScale(s * startScale);
    hintRing->stopAllActions();
    hintRing->setLocalZOrder(100000);
    // Runs beside the endless pulse below, which starts at once; a transparent ring is therefore
    // already pulsing when this fade reveals it after the delay.
    hintRing->runAction(Sequence::create(DelayTime::create(delay), FadeTo::create(0.01f, 255),
                                         ScaleTo::create(0, s * showScale), nullptr));
    hintRing->setRotation(static_cast<float>(hintAngle));
    hintRing->runAction(Show::create());
    hintRing->setPosition(position);
    // One pulse takes 1.02 s. With SCALEXY() at 1, RoundHint swings between 0.3 and 0.8 and
    // RoundHint_small between 0.1 and 0.4.
    hintRing->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, s * low), DelayTime::create(0.01f),
                                                               ScaleTo::create(0.5f, s * high), DelayTime::create(0.01f),
                                                               nullptr)));
}

void HintAnimation::RoundHint(const Vec2& position, float delay) { ring(position, delay, 1.0f, 0.8f, 0.3f, 0.8f); }

void HintAnimation::RoundHint_small(const Vec2& position, float delay) { ring(position, delay, 0.5f, 0.4f, 0.1f, 0.4f); }

// Leaves hintHand and the tap hand running, unlike HideHint, which clears them along with the
// ring.
void HintAnimation::HideRoundHint() {
    hintRing->stopAllActions();
    hintRing->setPosition(kHandPark);
    hintRing->setOpacity(0);
}
