// The second phase as the child meets it: the five steps in their order and what each waits for,
// an item put back when it misses, the checklist's ticks, and the end of the level.
#include "resuscitation_fixture.h"
#include "toolkit/HintAnimation.h"

using namespace engine;
using namespace resus;

namespace resus_test {
namespace {

class ResusPhase2 : public ResusTest {
protected:
    /// The screen point of a point of the second phase's (squeezed) layer.
    Vec2 onScreen2(const Vec2& layerPoint) const { return phase2->convertToWorldSpace(layerPoint); }
    /// Drags an item from `node` so that the finger ends on `layerPoint`.
    void dragItem(const Node* node, const Vec2& layerPoint) {
        press(centre(node));
        moveTo(onScreen2(layerPoint));
        lift();
    }
    /// Where the finger must be for the capsule (held 30 above it) to lie at the mouth.
    static Vec2 fingerForMouth() { return Vec2(kMouthTarget.getMidX(), kMouthTarget.getMidY() - kHeldAboveFinger); }
    /// Where the finger must be for the jug (held 30 above it) to lie on the glass.
    Vec2 fingerForGlass() const { return phase2->glass->getPosition() - Vec2(0, kHeldAboveFinger); }
    static Vec2 fingerForDrink() { return Vec2(kDrinkTarget.getMidX(), kDrinkTarget.getMidY()); }

    void takeMaskOffAndDrip() {
        openPhase2();
        tap(phase2->oxygenMask);
        tap(phase2->dripBar);
        driver().advance(3.1);
        ASSERT_TRUE(phase2->stepDone[2]);
    }
    Vec2 arrowAt() const { return phase2->hintLayer->arrowHint->getPosition(); }
};

TEST_F(ResusPhase2, OpensWithTheMaskOnTheArrowAtItAndTouchesAtOnce) {
    openPhase2();
    EXPECT_EQ(which_level, 11);
    EXPECT_FLOAT_EQ(phase2->getScaleX(), 0.8f);
    EXPECT_EQ(phase2->checklistLayer->getTag(), CheckListClosedTag);
    EXPECT_EQ(phase2->dripBar->getPercentage(), 100);
    EXPECT_EQ(phase2->glassFill->getPercentage(), 0);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(phase2->stepDone[i]);
    tap(phase2->oxygenMask);
    EXPECT_TRUE(phase2->stepDone[1]);
    EXPECT_FALSE(phase2->oxygenMask->isVisible());
    EXPECT_TRUE(phase2->removedMask->isVisible());
    EXPECT_EQ(timesPlayed("Good.mp3"), 1);
    EXPECT_EQ(timesPlayed("take off the oxygen mask.mp3"), 0);
    driver().advance(1.1);
    EXPECT_EQ(timesPlayed("take off the oxygen mask.mp3"), 1);
}

TEST_F(ResusPhase2, NothingIsTakenBeforeItsStepAndTheDripTakesThreeSeconds) {
    openPhase2();
    for (const Node* early : {static_cast<const Node*>(phase2->dripBar), static_cast<const Node*>(phase2->capsuleBox),
                              static_cast<const Node*>(phase2->jug), static_cast<const Node*>(phase2->glass)}) {
        press(centre(early));
        EXPECT_FALSE(phase2->toolInHand);
        lift();
    }
    EXPECT_EQ(phase2->dripBar->getNumberOfRunningActions(), 0u);

    tap(phase2->oxygenMask);
    tap(phase2->oxygenMask);  // its place again: nothing more
    EXPECT_EQ(timesPlayed("Good.mp3"), 1);
    tap(phase2->dripBar);
    EXPECT_EQ(timesPlayed("needle put.mp3"), 1);
    driver().advance(1.0);
    tap(phase2->dripBar);  // while it drains
    tap(phase2->capsuleBox);
    EXPECT_EQ(timesPlayed("needle put.mp3"), 1);
    EXPECT_FALSE(phase2->toolInHand);
    driver().advance(2.1);
    EXPECT_TRUE(phase2->stepDone[2]);
    EXPECT_NEAR(phase2->dripBar->getPercentage(), 0.5f, 0.01f);
    EXPECT_NEAR(arrowAt().x, kAtCapsules.position.x, 16);
}

TEST_F(ResusPhase2, AnItemThatMissesGoesBackAndOnlyAMoveDeliversIt) {
    takeMaskOffAndDrip();
    // Picked up and let go at once, even over the mouth: back in its box.
    driver().tap(onScreen2(fingerForMouth()));
    tap(phase2->capsuleBox);
    EXPECT_FALSE(phase2->stepDone[3]);
    EXPECT_TRUE(phase2->capsuleBox->isVisible());
    EXPECT_EQ(phase2->capsule->getPosition(), kCapsule);
    EXPECT_FALSE(phase2->hintPicture->isVisible());

    dragItem(phase2->capsuleBox, Vec2(100, 600));
    EXPECT_FALSE(phase2->stepDone[3]);
    EXPECT_EQ(phase2->capsule->getPosition(), kCapsule);
    EXPECT_TRUE(phase2->homeButton->isVisible());

    dragItem(phase2->capsule, fingerForMouth());
    EXPECT_TRUE(phase2->stepDone[3]);
    EXPECT_EQ(timesPlayed("Great.mp3"), 1);
    EXPECT_TRUE(phase2->capsule->isVisible()) << "the box looks full again";
    tap(phase2->capsuleBox);
    EXPECT_FALSE(phase2->toolInHand) << "but gives no second capsule";
}

TEST_F(ResusPhase2, TheJugWaitsForItsShadowAndTheGlassForThePour) {
    takeMaskOffAndDrip();
    dragItem(phase2->capsule, fingerForMouth());
    press(centre(phase2->glass));
    EXPECT_FALSE(phase2->toolInHand) << "no glass before the water";
    lift();

    dragItem(phase2->jug, fingerForGlass());
    EXPECT_FALSE(phase2->jugShadow->isVisible());
    EXPECT_FALSE(phase2->stepDone[4]);
    driver().advance(0.55);
    EXPECT_TRUE(phase2->stepDone[4]);
    EXPECT_EQ(timesPlayed("water pour.wav"), 1);
    tap(phase2->jug);
    EXPECT_FALSE(phase2->toolInHand) << "the jug is not at home";
    driver().advance(1.5);
    EXPECT_TRUE(phase2->jugShadow->isVisible());
    EXPECT_EQ(phase2->jug->getPosition(), kJug);
    EXPECT_EQ(phase2->glassFill->getPercentage(), 100);
    tap(phase2->jug);
    EXPECT_FALSE(phase2->toolInHand) << "the water is poured";

    dragItem(phase2->glass, Vec2(900, 200));
    EXPECT_EQ(phase2->glass->getPosition(), kGlass);
    EXPECT_FALSE(phase2->stepDone[5]);
}

TEST_F(ResusPhase2, TheChecklistShowsTheFinishedStepsOneByOneAndTakesEveryTouchWhileOpen) {
    openPhase2();
    tap(phase2->oxygenMask);
    tap(phase2->checklistThumb);
    ASSERT_EQ(phase2->checklistLayer->getTag(), CheckListOpenTag);
    EXPECT_FALSE(phase2->checkSigns[1]->isVisible());
    driver().advance(0.3);
    EXPECT_TRUE(phase2->checkSigns[1]->isVisible());
    EXPECT_FALSE(phase2->checkSigns[2]->isVisible());
    driver().advance(0.3);

    // The list is over everything: the drip under it does not start.
    driver().tap(centre(phase2->dripBar));
    EXPECT_EQ(phase2->dripBar->getNumberOfRunningActions(), 0u);
    driver().tap(centre(phase2->homeButton));
    EXPECT_EQ(driver().runningSceneClass(), "Resurrection_Emergency_brenn");

    const int clicks = timesPlayed("Tap Button.mp3");
    // (The list's layer sits at the origin, so its children's places are the scene layer's.)
    const Vec2 closeButton = onScreen2(phase2->checklistClose->getPosition());
    driver().tap(closeButton);
    EXPECT_EQ(phase2->checklistLayer->getTag(), CheckListClosedTag);
    EXPECT_EQ(phase2->checklistLayer->getScale(), 0);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), clicks + 1);
    // Its place answers with the click while the list is closed, and the touch goes on.
    driver().tap(closeButton);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), clicks + 2);
    EXPECT_EQ(phase2->checklistLayer->getTag(), CheckListClosedTag);
}

TEST_F(ResusPhase2, TheDrinkEndsTheLevelWithOneBurstAndTheOverlay) {
    takeMaskOffAndDrip();
    dragItem(phase2->capsule, fingerForMouth());
    dragItem(phase2->jug, fingerForGlass());
    driver().advance(2.1);
    const int rewards = timesPlayed("Tool Complete 1.mp3");
    dragItem(phase2->glass, fingerForDrink());
    ASSERT_TRUE(phase2->stepDone[5]);
    EXPECT_FALSE(phase2->glass->isVisible());
    driver().advance(0.95);
    EXPECT_EQ(phase2->completeScreen, nullptr);
    driver().advance(0.1);
    ASSERT_NE(phase2->completeScreen, nullptr);
    EXPECT_EQ(phase2->completeScreen->getParent(), phase2);
    EXPECT_EQ(phase2->completeScreen->getLocalZOrder(), 100);
    driver().advance(0.35);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 0);
    driver().advance(0.1);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 1);
    driver().advance(2.0);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 1);
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), rewards) << "the drink's own burst gave way to the phase's";
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(phase2->stepDone[i]);
}

TEST_F(ResusPhase2, TheTwoLaterVoicesAreCutAtTwoSecondsAndThePatientShowsEachStep) {
    openPhase2();
    tap(phase2->oxygenMask);
    EXPECT_EQ(animationOf(phase2->bedSkeleton), "Bed_UP_Remove_Mask_Happy");
    tap(phase2->dripBar);
    EXPECT_EQ(animationOf(phase2->bedSkeleton), "Bed_UP_Bottle2");
    driver().advance(3.1);
    dragItem(phase2->capsule, fingerForMouth());
    ASSERT_TRUE(phase2->stepDone[3]);
    EXPECT_EQ(animationOf(phase2->bedSkeleton), "Bed_UP_Capsual");
    driver().advance(4.1);
    EXPECT_EQ(animationOf(phase2->bedSkeleton), "Bed_UP_Happy");
    EXPECT_NEAR(heardFor("now give her medicine.mp3"), 2.0, 1.5 / 60);
    EXPECT_NEAR(heardFor("give her some water please.mp3"), 2.0, 1.5 / 60);
    dragItem(phase2->jug, fingerForGlass());
    driver().advance(2.1);
    dragItem(phase2->glass, fingerForDrink());
    EXPECT_EQ(animationOf(phase2->bedSkeleton), "Bed_UP_Drink");
}

}  // namespace
}  // namespace resus_test
