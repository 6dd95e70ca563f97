// The face-wound scene's steps and their rules: tools only in their order, the mask's count-down
// and its looping sound, the syringe's two placings, the checklist that blocks only the panel,
// the home button and the thumb, the fifty strokes of the cotton bud, the stitches in order and
// the three drops.
#include "face_fixture.h"

#include "actions/Action.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "scene/Label.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/ToolPanel.h"

using namespace engine;
using namespace face;

namespace face_test {
namespace {

class FaceSteps : public FaceTest {
protected:
    /// Where the hint arrow stands, in the scene's space.
    Vec2 arrow() const { return scene->hintLayer->arrowHint->getPosition(); }
    /// Whether the arrow bobs at `p` (design units with an edge shift), within its 15-unit bob.
    bool arrowAt(const EdgePoint& p) const {
        const Vec2 at = Vec2(p.at.x, p.at.y) + Vec2(2.0f * p.side * I5_Width, 0);
        return arrow().distance(at) <= 16;
    }
    bool arrowAt(const Vec2& p) const { return arrowAt(EdgePoint{p, 0}); }
    bool touchOn() const { return scene->touchListener->isEnabled(); }
};

TEST_F(FaceSteps, OnlyTheMaskCanBeTakenFirst) {
    openReadyScene();
    for (int k = AntisepticBottle; k <= Dropper; ++k) {
        tapOn(scene->panelTool[k - 1]);
        EXPECT_EQ(scene->whichToolSelected, 0) << "tool " << k;
    }
    EXPECT_EQ(timesPlayed("Other button.mp3"), 0);
    pickUp(OxygenMask);
    EXPECT_EQ(scene->whichToolSelected, OxygenMask);
    EXPECT_EQ(scene->panelTool[0]->getScale(), 0);
}

TEST_F(FaceSteps, AnEarlyMaskCutsThePatientsSadSound) {
    openReadyScene();
    placeMask();  // before the sound's 3 s
    driver().advance(3.0);
    EXPECT_EQ(timesPlayed("Hand_surgery_sad.mp3"), 0);
}

TEST_F(FaceSteps, TheMaskCountsDownAndItsLoopStopsByItsIdAtFiveSeconds) {
    openReadyScene();
    EXPECT_EQ(scene->toolProbe->getScale(), 1.0f);  // full size at the first use
    placeMask();
    ASSERT_EQ(scene->dragTool[0]->getTag(), Cut_Wise_View::PlacedTag);
    const unsigned loop = scene->toolSoundId;
    EXPECT_TRUE(AudioEngine::getInstance()->isEffectPlaying(loop));
    driver().advance(2.5);
    // 5, 4 and 3 have risen; 2 and 1 are still waiting.
    EXPECT_TRUE(scene->countdownLabel[2]->isVisible());
    EXPECT_FALSE(scene->countdownLabel[1]->isVisible());
    EXPECT_GT(scene->countdownLabel[4]->getPositionY(), scene->countdownLabel[2]->getPositionY());
    driver().advance(2.4);
    EXPECT_TRUE(AudioEngine::getInstance()->isEffectPlaying(loop));
    driver().advance(0.2);
    EXPECT_FALSE(AudioEngine::getInstance()->isEffectPlaying(loop));
    EXPECT_EQ(scene->panelTool[AntisepticBottle - 1]->getOpacity(), 150);  // dimmed until 5.5 s
    driver().advance(0.5);
    EXPECT_EQ(scene->panelTool[AntisepticBottle - 1]->getOpacity(), 255);
    EXPECT_EQ(scene->panelTool[0]->getOpacity(), 150);
    EXPECT_TRUE(arrowAt(kArrowAntisepticSlot));
    ASSERT_NE(scene->patient->getCurrent(0), nullptr);
    EXPECT_EQ(scene->patient->getCurrent(0)->getAnimationName(), "Eyeclose");
}

TEST_F(FaceSteps, AFlownBottleIconTakesNoSecondTapWhereItIsParked) {
    openReadyScene();
    firstMask();
    openBottle(AntisepticBottle);
    ASSERT_EQ(scene->panelTool[AntisepticBottle - 1]->getPosition(), kFarAway);
    pickUp(Syringe);
    // A second finger the driver sends off the screen, onto the parked icon: it lifts and so
    // releases the syringe, which goes home; the bottle does not fly and open again.
    driver().tap(onScreen(kFarAway), 1);
    lift();
    driver().advance(0.4);
    EXPECT_EQ(timesPlayed("lid open.mp3"), 1);
    EXPECT_EQ(timesPlayed("Fill the injection with antiseptic.mp3"), 1);
    EXPECT_EQ(scene->whichToolSelected, 0);
    EXPECT_EQ(scene->panelTool[Syringe - 1]->getScale(), 1.0f);  // not stranded out of the panel
}

TEST_F(FaceSteps, TheSyringeStaysInTheBottleFillsOnceAndItsReleasePointsOnward) {
    openReadyScene();
    firstMask();
    openBottle(AntisepticBottle);
    EXPECT_EQ(timesPlayed("Fill the injection with antiseptic.mp3"), 1);

    // Dropped short of the bottle: back to its slot, the arrow with it.
    pickUp(Syringe);
    moveTo(onScreen(Vec2(400, 300)));
    lift();
    driver().advance(0.35);
    EXPECT_TRUE(arrowAt(kArrowSyringeSlot));
    EXPECT_EQ(scene->whichToolSelected, 0);

    syringeIntoBottle();
    Sprite* syringe = scene->dragTool[Syringe - 1];
    EXPECT_EQ(syringe->getTag(), Cut_Wise_View::PlacedTag);
    EXPECT_EQ(scene->whichToolSelected, Syringe);
    const Vec2 inBottle = centre(syringe);
    driver().tap(inBottle);
    EXPECT_TRUE(scene->stepDone[SyringeFilled]);
    driver().advance(1.5);
    driver().tap(inBottle);
    EXPECT_EQ(timesPlayed("Injection fill.mp3"), 1);
    EXPECT_EQ(scene->targetSpot[AntisepticForSyringe]->getPosition(), kFarAway);

    injectSyringe();
    EXPECT_TRUE(scene->stepDone[InjectionGiven]);
    driver().advance(0.3);  // the syringe went home at 0.9 s, its arrow follows 0.3 s later
    EXPECT_TRUE(arrowAt(kArrowMedicineSlot));
    EXPECT_EQ(scene->panelTool[MedicineBottle - 1]->getOpacity(), 255);
    EXPECT_EQ(scene->panelTool[Syringe - 1]->getOpacity(), 150);
}

TEST_F(FaceSteps, TheOpenChecklistBlocksThePanelAndTheHomeButtonButNotThePlacedSyringe) {
    openReadyScene();
    firstMask();
    openBottle(AntisepticBottle);
    syringeIntoBottle();
    tapOn(scene->checkListThumb);
    driver().advance(0.6);
    ASSERT_TRUE(scene->isChecklistOpen);
    tapOn(scene->homeButton);
    tapOn(scene->checkListThumb);  // no second opening
    tapOn(scene->dragTool[Syringe - 1]);
    EXPECT_TRUE(scene->stepDone[SyringeFilled]);
    driver().advance(1.5);
    EXPECT_TRUE(replacements.empty());
    tapOn(scene->panelTool[Syringe - 1]);
    EXPECT_EQ(scene->whichToolSelected, 0);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1);  // the thumb's own
}

TEST_F(FaceSteps, TheCloseButtonsSpotAnswersWithTheListClosed) {
    openReadyScene();
    driver().tap(onScreen(scene->checkListClose->getPosition()));
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1);
    EXPECT_FALSE(touchOn());
    driver().advance(0.5);
    EXPECT_TRUE(touchOn());
}

TEST_F(FaceSteps, FiftyStrokesOverTheCutCleanItAndOnlyWithTheDippedBud) {
    openReadyScene();
    firstMask();
    openBottle(AntisepticBottle);
    fillSyringe();
    injectSyringe();
    openBottle(MedicineBottle);
    rubCut(10);  // still dry
    EXPECT_EQ(scene->woundSprite[0]->getOpacity(), 0);
    lift();
    driver().advance(0.4);
    dipBud();
    ASSERT_TRUE(scene->stepDone[BudDipped]);
    EXPECT_EQ(scene->panelTool[CottonBud - 1]->getOpacity(), 255);

    rubCut(49);
    moveTo(onScreen(Vec2(300, 600)));  // off the line: counts nothing
    EXPECT_EQ(scene->woundSprite[0]->getOpacity(), 245);
    EXPECT_FALSE(scene->stepDone[WoundCleaned]);
    moveTo(probeOn(CottonBud, scene->targetSpot[WoundLine]));
    EXPECT_TRUE(scene->stepDone[WoundCleaned]);
    EXPECT_EQ(timesPlayed("cotton swab.mp3"), 2);  // once a stroke over the line
    lift();
    driver().advance(0.4);
    EXPECT_TRUE(scene->needle->isVisible());
    // The bud's release points at the needle with the left edge's shift; only the needle's own
    // release leaves it out.
    ASSERT_GT(I5_Width, 0);
    EXPECT_TRUE(arrowAt(kArrowNeedleFromBud));
    EXPECT_FALSE(arrowAt(kArrowNeedle));
}

TEST_F(FaceSteps, StitchesGoInOrderAndTheEighthEndsTheStepAtCountSeven) {
    openReadyScene();
    playToTheNeedle();
    // Dropped at once, it rests at its design place without the edge shift it started with.
    ASSERT_EQ(scene->needle->getPositionX(), kNeedle.at.x - 2 * I5_Width);
    press(centre(scene->needle));
    lift();
    driver().advance(0.4);
    EXPECT_EQ(scene->needle->getPosition(), kNeedle.at);
    EXPECT_FALSE(scene->needleInHand);
    EXPECT_TRUE(arrowAt(kArrowNeedle));
    press(centre(scene->needle));
    ASSERT_TRUE(scene->needleInHand);
    needleOn(1);  // not the next one
    EXPECT_EQ(scene->count_var_niddle, 0);
    needleOn(0);
    EXPECT_EQ(scene->count_var_niddle, 1);
    EXPECT_EQ(timesPlayed("ouch! .mp3"), 1);
    // Lifted during the stab's lock: the release is lost and the needle stays in hand.
    lift();
    driver().advance(0.8);
    EXPECT_TRUE(scene->needleInHand);
    press(onScreen(Vec2(300, 150)));
    for (int i = 1; i < kStitchCount; ++i) {
        needleOn(i);
        driver().advance(0.8);
    }
    EXPECT_TRUE(scene->stepDone[Stitched]);
    EXPECT_EQ(scene->count_var_niddle, 7);
    EXPECT_EQ(timesPlayed("ouch! .mp3"), 2);
    EXPECT_EQ(scene->panelTool[DropsBottle - 1]->getOpacity(), 255);
    EXPECT_TRUE(arrowAt(kArrowDropsSlot));
    lift();
}

TEST_F(FaceSteps, ThreeDropsNeedThreeTapsAtLeastALockApart) {
    openReadyScene();
    playToTheNeedle();
    stitchAll();
    openBottle(DropsBottle);
    fillDropper();
    ASSERT_TRUE(scene->stepDone[DropperFilled]);
    EXPECT_EQ(scene->targetSpot[DropsForDropper]->getTag(), Cut_Wise_View::PlacedTag);
    EXPECT_EQ(scene->whichToolSelected, 0);

    tapOn(scene->dragTool[Dropper - 1]);
    tapOn(scene->dragTool[Dropper - 1]);  // touch is off for 0.8 s
    EXPECT_EQ(timesPlayed("drop.mp3"), 1);
    driver().advance(0.9);
    giveDrops(2);
    EXPECT_TRUE(scene->stepDone[DropsGiven]);
    EXPECT_EQ(scene->dropCount, 2);
    // The mask is usable again; the voices keep the handlers idle meanwhile.
    EXPECT_EQ(scene->panelTool[0]->getOpacity(), 255);
    EXPECT_GT(scene->background->getNumberOfRunningActions(), 0u);
    driver().advance(0.3);
    // The spent dropper has flown to its slot's unshifted place and vanished; its icon is back, dimmed.
    EXPECT_EQ(scene->dragTool[Dropper - 1]->getScale(), 0);
    EXPECT_EQ(scene->dragTool[Dropper - 1]->getPosition(), kSpentDropperEnd);
    EXPECT_EQ(scene->panelTool[Dropper - 1]->getScale(), 1.0f);
    EXPECT_EQ(scene->panelTool[Dropper - 1]->getOpacity(), 150);
}

}  // namespace
}  // namespace face_test
