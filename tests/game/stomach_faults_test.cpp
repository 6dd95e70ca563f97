// The stomach surgery's mended faults: a germ hit just before the lift no longer freezes the
// spray step, the liquid and the pump keep one looping sound a drag, tap steps wait for the
// checklist to be closed, the X-ray's last step keeps its own burst, and the liquid's bar fills
// from its count of hits however fast the finger moves.
#include "stomach_fixture.h"

#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "testing/Driver.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;
using namespace stomach;

namespace stomach_test {
namespace {

class StomachFaults : public StomachTest {};

TEST_F(StomachFaults, AGermHitAsTheFingerLiftsDiesAndTheSprayStepStillCompletes) {
    operationUpToTheSpray();
    pickSpray();
    // The first germ is hit and the finger lifts on the same frame.
    driver().queueTouch(1, onScreen(sprayFingerOn(0)));
    driver().queueTouch(2, onScreen(sprayFingerOn(0)));
    driver().frames(1);
    ASSERT_TRUE(scene->germSprayed[0]);
    driver().advance(1.1);  // the release's lock and the zoom-out
    EXPECT_EQ(scene->germs[0]->getOpacity(), 0) << "the germ froze half faded";
    EXPECT_FALSE(scene->stepFlags[52]);

    // Picked again, over the other five: the step completes at the release.
    pickSpray();
    for (int g = 1; g < kGerms; ++g) moveTo(sprayFingerOn(g));
    lift();
    EXPECT_TRUE(scene->stepFlags[52]);
    EXPECT_EQ(scene->viewTwoTools[3]->getOpacity(), 255);  // the suction is next
    EXPECT_EQ(timesPlayed("Nice its done.mp3"), 1);
}

TEST_F(StomachFaults, TheSprayPuffsOncePerGermHitAndNotAgainOverADyingGerm) {
    operationUpToTheSpray();
    const int bursts = timesPlayed("Tool Complete 1.mp3");
    pickSpray();
    for (int frame = 0; frame < 30; ++frame) moveTo(sprayFingerOn(0) + Vec2(frame % 2 ? 2.0f : -2.0f, 0));
    EXPECT_EQ(timesPlayed("spray single short.mp3"), 1);
    driver().advance(0.6);
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), bursts + 1);
    lift();
}

TEST_F(StomachFaults, GermsHitInQuickSuccessionShareOnePuff) {
    operationUpToTheSpray();
    pickSpray();
    moveTo(sprayFingerOn(0));
    moveTo(sprayFingerOn(1));
    driver().advance(0.3);
    ASSERT_TRUE(scene->germSprayed[1]);
    EXPECT_EQ(timesPlayed("spray single short.mp3"), 1);
    driver().advance(0.4);  // the puff's wait and its sound are over
    moveTo(sprayFingerOn(2));
    driver().advance(0.3);
    EXPECT_EQ(timesPlayed("spray single short.mp3"), 2);
    lift();
}

TEST_F(StomachFaults, TheLiquidAndThePumpKeepOneLoopADragAndStopItAtTheRelease) {
    operationUpToTheSpray();
    sprayAllGerms();
    suckAllBlood();

    // Five seconds of liquid away from every spot: one loop, stopped at the release.
    pickLiquid();
    for (int frame = 0; frame < 300; ++frame) moveTo(Vec2(800, 700) + Vec2(frame % 2 ? 2.0f : -2.0f, 0));
    EXPECT_EQ(timesPlayed("spray long.mp3"), 1);
    EXPECT_TRUE(isPlaying("spray long.mp3"));
    lift();
    EXPECT_FALSE(isPlaying("spray long.mp3"));
    driver().advance(1.1);

    fillLiquid();
    ASSERT_TRUE(scene->stepFlags[54]);
    EXPECT_EQ(timesPlayed("spray long.mp3"), 2);  // one for each of the two drags
    EXPECT_FALSE(isPlaying("spray long.mp3"));

    // Ten seconds of pump, then the completion: one loop, stopped.
    pickPump();
    for (int frame = 0; frame < 600; ++frame) moveTo(Vec2(800, 700) + Vec2(frame % 2 ? 2.0f : -2.0f, 0));
    EXPECT_EQ(timesPlayed("liquid suck with pump.mp3"), 1);
    for (int d = 0; d < kLiquidSpots; ++d) moveTo(pumpFingerOn(d));
    driver().advance(0.6);
    moveTo(Vec2(600, 300));
    ASSERT_TRUE(scene->stepFlags[55]);
    EXPECT_EQ(timesPlayed("liquid suck with pump.mp3"), 1);
    EXPECT_FALSE(isPlaying("liquid suck with pump.mp3"));
}

TEST_F(StomachFaults, TheLiquidBarFillsFromItsCountWhenTheFingerMovesEveryFrame) {
    operationUpToTheSpray();
    sprayAllGerms();
    suckAllBlood();
    pickLiquid();
    // Twelve counted hits, one a frame: each fill is cut short by the next.
    const Vec2 finger = liquidFingerOn(0);
    for (int i = 0; i < 12; ++i) moveTo(finger + Vec2(i % 2 ? 3.0f : -3.0f, 0));
    EXPECT_EQ(scene->liquidHits, 12);
    EXPECT_FALSE(scene->stepFlags[54]);
    driver().advance(0.3);
    EXPECT_FLOAT_EQ(scene->liquidBar->getPercentage(), 96);
    moveTo(finger);  // the thirteenth
    EXPECT_TRUE(scene->stepFlags[54]);
    EXPECT_EQ(scene->viewTwoTools[5]->getOpacity(), 255);  // the pump is next
}

TEST_F(StomachFaults, TapStepsWaitForTheChecklistToBeClosed) {
    const Vec2 checklist(251.43f - M, 649.56f);
    auto openChecklist = [&] {
        tapAt(checklist);
        driver().advance(0.6);
        ASSERT_EQ(scene->popupLayer->getScale(), 1.0f);
    };
    auto closeChecklist = [&] {
        tapAt(Vec2(746, 672));
        driver().advance(0.6);
        ASSERT_EQ(scene->popupLayer->getScale(), 0.0f);
    };

    openCheckup();
    stethoscope();
    cuffOn();
    openChecklist();
    tapBulb();
    EXPECT_EQ(scene->bpTapCount, 0) << "the bulb answered through the popup";
    closeChecklist();
    for (int i = 0; i < 5; ++i) tapBulb();
    ASSERT_TRUE(scene->stepFlags[1]);

    thermometerAndCotton();
    syringeOn();
    openChecklist();
    tapAt(Vec2(732.64f, 302.14f));
    EXPECT_EQ(scene->injection_count, 0) << "the syringe answered through the popup";
    closeChecklist();
    syringeTaps();
    ASSERT_TRUE(scene->stepFlags[4]);

    openChecklist();
    tapOnSwitch();
    EXPECT_NE(scene->hitAreas[5]->getTag(), 10) << "the scanner started through the popup";
    closeChecklist();
    tapOnSwitch();
    scanZones();
    openChecklist();
    tapOffSwitch();
    EXPECT_FALSE(scene->stepFlags[5]) << "the check-up finished under the popup";
    closeChecklist();
    tapOffSwitch();
    ASSERT_TRUE(scene->stepFlags[5]);
    driver().advance(2.6);
    tapNext();
    driver().advance(1.6);

    const Vec2 operationChecklist(251.43f - M, 649.56f);
    tapAt(operationChecklist);
    driver().advance(0.6);
    tapMask();
    EXPECT_EQ(scene->maskParts[1]->getNumberOfRunningActions(), 0u) << "the mask went on through the popup";
    EXPECT_EQ(timesPlayed("oxygen mask.mp3"), 0);
}

TEST_F(StomachFaults, TheScanStepKeepsItsBurstAndThePhaseBurstComesASecondLater) {
    checkupUpToTheScan();
    const int before = timesPlayed("Tool Complete 1.mp3");
    tapOffSwitch();
    driver().advance(0.2);
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), before + 1);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 0);
    driver().advance(1.0);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 1);
    EXPECT_EQ(scene->buttonParticle->isPhaseComplete, 0);
    EXPECT_NE(scene->targetParticle->isPhaseComplete, 0);
}

}  // namespace
}  // namespace stomach_test
