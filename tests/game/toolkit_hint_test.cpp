// The hint overlay: its start state, where each hide parks what, and the timing of the arrow
// hints.
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit_fixture.h"

using namespace engine;
using toolkit_test::ToolkitTest;

namespace {

// The overlay sits in a running scene, so its delays and moves advance with the frames. The layer
// owns it, and the tests reach its sprites directly.
class HintOverlay : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        layer = runLayerScene();
        hint = HintAnimation::create();
        layer->addChild(hint, 50);
    }
    Layer* layer = nullptr;
    HintAnimation* hint = nullptr;
};

TEST_F(HintOverlay, StartState) {
    // The hints are out of sight in different ways: hands, rings and slide arrows are visible but
    // transparent and far away, the tap hand is opaque but switched invisible, and the pointing
    // arrow is opaque, visible and merely far off. Code that shows or hides one must change the
    // right property.
    struct Case {
        const char* name;
        Sprite* sprite;
        Vec2 at;
        int opacity;
        bool visible;
    } cases[] = {
        {"hand", hint->hintHand, Vec2(1000000, 1000000), 0, true},
        {"slide arrow", hint->slideArrow, Vec2(1000000, 1000000), 0, true},
        {"second slide arrow", hint->slideArrow2, Vec2(1000000, 1000000), 0, true},
        {"ring", hint->hintRing, Vec2(1000000, 1000000), 0, true},
        {"tap hand", hint->tapHand, Vec2(0, 0), 255, false},
        {"pointing arrow", hint->arrowHint, Vec2(10000, 10000), 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops the test before a missing sprite is dereferenced in the checks below.
        ASSERT_NE(c.sprite, nullptr);
        EXPECT_EQ(c.sprite->getParent(), hint);
        EXPECT_EQ(c.sprite->getPosition(), c.at);
        EXPECT_EQ(c.sprite->getOpacity(), c.opacity);
        EXPECT_EQ(c.sprite->isVisible(), c.visible);
    }
    EXPECT_EQ(hint->tapHand->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(hint->tapHand->getTexture(), hint->hintHand->getTexture());
    EXPECT_EQ(hint->arrowHint->getLocalZOrder(), 20);
    EXPECT_EQ(hint->hintAngle, 0);
}

TEST_F(HintOverlay, HidesParkWithoutTouchingTheOtherHints) {
    // All are started without delay and given 0.3 s, so the hides below meet hints that are
    // already under way.
    hint->ShowArrowHint(Vec2(500, 300), 0, 0, 0);
    hint->ShowTapHintHand(Vec2(200, 200), 0, 0);
    hint->BlinkHint(Vec2(300, 300));
    hint->RoundHint(Vec2(400, 400), 0);
    runFor(0.3);

    hint->HideHint();
    // The parking place differs from the start position of 1000000, and the tap hand gets yet
    // another one, so a position alone does not tell whether a hint was ever shown.
    EXPECT_EQ(hint->hintHand->getPosition(), Vec2(10000, 100000));
    EXPECT_EQ(hint->hintHand->getOpacity(), 0);
    EXPECT_EQ(hint->hintRing->getPosition(), Vec2(10000, 100000));
    EXPECT_EQ(hint->hintRing->getOpacity(), 0);
    EXPECT_EQ(hint->tapHand->getPosition(), Vec2(10000, 10000));
    EXPECT_TRUE(hint->tapHand->isVisible()) << "its visibility is left alone";
    EXPECT_EQ(hint->arrowHint->getNumberOfRunningActions(), 1u) << "the pointing arrow goes on";

    hint->HideArrowHint();
    EXPECT_EQ(hint->arrowHint->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(hint->arrowHint->getNumberOfRunningActions(), 0u);
    // Only the position takes the pointing arrow out of sight; opacity and visibility stay on, so
    // showing it again needs no more than a move.
    EXPECT_EQ(hint->arrowHint->getOpacity(), 255);
    EXPECT_TRUE(hint->arrowHint->isVisible());
}

TEST_F(HintOverlay, ArrowTurnsAtOnceWaitsThenBobsByDirection) {
    struct Case {
        // 0 bobs down, 2 right, 5 up and right, 7 up and left, by 15 units on each axis used. 9
        // and -1 stand for values without a direction: the arrow is placed but does not move.
        int direction;
        Vec2 offset;
    } cases[] = {{0, {0, -15}}, {2, {15, 0}}, {5, {15, 15}}, {7, {-15, 15}}, {9, {0, 0}}, {-1, {0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // Parks the arrow again, since the check during the delay expects it at (10000, 10000) and
        // not where the last case left it.
        hint->HideArrowHint();
        const double t0 = director()->getTotalTime();
        hint->ShowArrowHint(Vec2(500, 300), 90, 1.0f, c.direction);
        EXPECT_FLOAT_EQ(hint->arrowHint->getRotation(), 90);
        runUntil(t0 + 0.95);
        EXPECT_EQ(hint->arrowHint->getPosition(), Vec2(10000, 10000)) << "stays where it was during the delay";
        // After the 1 s delay the bob takes 0.5 s out and 0.5 s back, so 1.5 s is its far point,
        // (500, 285) for direction 0, and 2 s is home again.
        runUntil(t0 + 1.5);
        const Vec2 at = hint->arrowHint->getPosition();
        EXPECT_NEAR(at.x, 500 + c.offset.x, 0.01);
        EXPECT_NEAR(at.y, 300 + c.offset.y, 0.01);
        runUntil(t0 + 2.0);
        EXPECT_NEAR(hint->arrowHint->getPositionX(), 500, 0.01);
        EXPECT_NEAR(hint->arrowHint->getPositionY(), 300, 0.01);
    }
}

TEST_F(HintOverlay, OneWaySlideFadesInThenPassesAndStopsAtTheStart) {
    hint->hintAngle = 45;
    const double t0 = director()->getTotalTime();
    hint->OneWayHintAnimation_olund(0.5f, 600, 400, 600, 300, 3, 1.0f);
    Sprite* arrow = hint->slideArrow;
    // The arrow is set at once, before the delay, and 50 to the right of the x of 600 that was
    // passed in.
    EXPECT_EQ(arrow->getPosition(), Vec2(650, 400));
    EXPECT_FLOAT_EQ(arrow->getRotation(), 45);
    hint->hintAngle = 0;  // no effect until the next call
    runUntil(t0 + 0.45);
    EXPECT_EQ(arrow->getOpacity(), 0);
    runUntil(t0 + 0.52);
    EXPECT_EQ(arrow->getOpacity(), 255);
    // The pass runs from 0.5 s to 1.5 s, so at 1.47 s it is 97% done and y is about 303, within
    // the tolerance of 4.
    runUntil(t0 + 1.47);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_NEAR(arrow->getPositionY(), 300, 4);
    runUntil(t0 + 1.6);
    EXPECT_FALSE(arrow->isVisible()) << "vanishes at the end of a pass";
    EXPECT_EQ(arrow->getPosition(), Vec2(650, 400));
    runUntil(t0 + 1.75);
    EXPECT_TRUE(arrow->isVisible()) << "back 0.2 s later";
    // The delay of 0.5 s and three rounds of 1 s slide plus 0.2 s gap end at 4.1 s.
    runUntil(t0 + 5.0);  // three passes of 1.2 s are over
    EXPECT_EQ(arrow->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(arrow->getPosition(), Vec2(650, 400));
    EXPECT_TRUE(arrow->isVisible());
    // The angle was taken when the call was made; setting hintAngle to 0 since then has not turned
    // the arrow.
    EXPECT_FLOAT_EQ(arrow->getRotation(), 45);
}

TEST_F(HintOverlay, OneWaySlideRestartedAfterItsHideStaysUnseenForAPass) {
    hint->OneWayHintAnimation_olund(0, 100, 100, 100, 0, -1, 0.5f);
    // The pass ends and hides the arrow at 0.5 s and it would return at 0.7 s; 0.55 s lies in that
    // gap.
    runFor(0.55);  // just after the hide of the first pass
    ASSERT_FALSE(hint->slideArrow->isVisible());
    // The restart brings back the opacity but not the visibility. The arrow is switched on again
    // only after this pass and its gap, 0.5 + 0.2 = 0.7 s from here, which is why it is seen at
    // 0.8 s and not at 0.3 s.
    hint->OneWayHintAnimation_olund(0, 100, 100, 100, 0, -1, 0.5f);
    runFor(0.3);
    EXPECT_FALSE(hint->slideArrow->isVisible()) << "the restart fades in but does not show";
    EXPECT_EQ(hint->slideArrow->getOpacity(), 255);
    runFor(0.5);
    EXPECT_TRUE(hint->slideArrow->isVisible());
}

TEST_F(HintOverlay, TapHandWaitsHiddenThenPresses) {
    hint->ShowTapHintHand(Vec2(200, 300), 30, 0.5f);
    EXPECT_FALSE(hint->tapHand->isVisible());
    // Unlike the pointing arrow, the tap hand moves to its place at once and waits there hidden.
    EXPECT_EQ(hint->tapHand->getPosition(), Vec2(200, 300));
    runFor(0.45);
    EXPECT_FALSE(hint->tapHand->isVisible());
    runFor(0.35);  // 0.3 s into the press
    EXPECT_TRUE(hint->tapHand->isVisible());
    EXPECT_NEAR(hint->tapHand->getScale(), 0.8f, 0.05f);
}

}  // namespace
