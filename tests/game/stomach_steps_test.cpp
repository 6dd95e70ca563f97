// The stomach surgery's steps where a child can go wrong: tools out of order or too early,
// targets in the wrong order, a finger lifted early, the zoom's returns, the checklist's ticks,
// and the third phase's locks, counts and extreme drawing orders.
#include "toolkit/ToolPanel.h"
#include "stomach_fixture.h"

#include <algorithm>

#include "scene/ProgressTimer.h"
#include "core/DesignSpace.h"
#include "toolkit/HintAnimation.h"

using namespace engine;
using namespace stomach;

namespace stomach_test {
namespace {

class StomachSteps : public StomachTest {};

TEST_F(StomachSteps, TheStethoscopeWaitsItsTimeAndItsSpotsCountInOrder) {
    scene = open<Stomach_Surgery_View>();
    driver().advance(2.0);
    press(Vec2(40, 550));
    EXPECT_EQ(scene->whichToolSelected, 0) << "picked before 5.06 s";
    lift();
    driver().advance(3.2);

    // The second spot first: nothing; lifted there, the stethoscope goes home.
    dragTo(Vec2(40, 550), Vec2(530, 383));
    EXPECT_NE(scene->viewOneTools[0]->getTag(), 3);
    lift();
    EXPECT_EQ(scene->whichToolSelected, 0);
    driver().advance(0.4);
    EXPECT_EQ(scene->viewOneTools[0]->getPosition(), scene->viewOneToolHome[0]);
    EXPECT_EQ(scene->heartMonitor->getPosition(), Vec2(697, 1000));

    stethoscope();
    EXPECT_TRUE(scene->stepFlags[0]);
    EXPECT_EQ(scene->viewOneTools[1]->getOpacity(), 255);  // the cuff is next
}

TEST_F(StomachSteps, ToolsOutOfOrderCannotBeTaken) {
    openCheckup();
    for (const Vec2& tool : {Vec2(1000, 466), Vec2(40, 261), Vec2(40, 178), Vec2(40, 93)}) {
        press(tool);
        EXPECT_EQ(scene->whichToolSelected, 0);
        lift();
        driver().advance(0.4);
    }
    // The scanner does nothing before the blood sample.
    tapOnSwitch();
    EXPECT_NE(scene->hitAreas[5]->getTag(), 10);
}

TEST_F(StomachSteps, TheScanZonesCountOnlyInOrderAndTheSwitchOnlyOnce) {
    checkupUpToTheScanner();
    tapOnSwitch();
    const int scans = timesPlayed("scan machine.mp3");
    tapOnSwitch();
    EXPECT_EQ(timesPlayed("scan machine.mp3"), scans);
    tapAt(Vec2(459.09f, 273.18f));  // zone 2 before zone 1
    EXPECT_EQ(scene->hitAreas[6]->getPosition(), kFarAway);
    tapOffSwitch();
    EXPECT_FALSE(scene->stepFlags[5]);
    scanZones();
    tapOffSwitch();
    EXPECT_TRUE(scene->stepFlags[5]);
}

TEST_F(StomachSteps, TheChecklistTicksTheFinishedStepsOfTheRunningView) {
    openCheckup();
    stethoscope();
    tapAt(centre(scene->checklistButton));
    driver().frames(1);
    EXPECT_TRUE(scene->viewOneTicks[0]->isVisible());
    EXPECT_FALSE(scene->viewOneTicks[1]->isVisible());
    driver().advance(0.6);
    tapAt(centre(scene->checklistButton));  // the open popup takes no second opening
    EXPECT_TRUE(scene->isChecklistOpen);
}

TEST_F(StomachSteps, AZoomToolLetGoEarlyComesBackAndAFinishedOneStaysAway) {
    operationUpToTheSpray();
    pickSpray();
    EXPECT_FLOAT_EQ(scene->patientLayer->getScale(), 3.0f);
    lift();
    driver().advance(1.1);
    EXPECT_FLOAT_EQ(scene->patientLayer->getScale(), 1.0f);
    EXPECT_EQ(scene->viewTwoTools[2]->getPosition(), scene->viewTwoToolHome[2]);
    EXPECT_EQ(scene->viewTwoTools[2]->getOpacity(), 255);

    sprayAllGerms();
    EXPECT_EQ(scene->viewTwoTools[2]->getPosition(), kFarAway);
    EXPECT_EQ(scene->viewTwoShadows[2]->getPosition(), scene->viewTwoToolHome[2]);
    EXPECT_EQ(scene->viewTwoTools[3]->getPosition(), scene->viewTwoToolHome[3]);
    // The liquid cannot be taken before the blood is sucked.
    pickLiquid();
    EXPECT_EQ(scene->whichToolSelected, 0);
    lift();
}

TEST_F(StomachSteps, ASecondFingerDuringTheSprayLeavesThePatientWhereSheWas) {
    operationUpToTheSpray();
    const Vec2 rest = scene->patient->getPosition();
    pickSpray();
    driver().down(onScreen(Vec2(600, 500)), 1);
    driver().advance(0.6);
    driver().up(onScreen(Vec2(600, 500)), 1);
    lift();
    driver().advance(1.1);
    EXPECT_EQ(scene->patient->getPosition(), rest);
    EXPECT_FLOAT_EQ(scene->patientLayer->getScale(), 1.0f);
    EXPECT_EQ(scene->whichToolSelected, 0);
}

TEST_F(StomachSteps, ThePumpLetGoBeforeTheLastSpotFadesIsTakenOnceMore) {
    pumpOverEverySpot();
    lift();
    EXPECT_FALSE(scene->stepFlags[55]);
    driver().advance(1.1);
    pickPump();
    moveTo(Vec2(600, 300));
    EXPECT_TRUE(scene->stepFlags[55]);
    driver().advance(2.6);
    EXPECT_EQ(scene->wellDoneLayer->getScale(), 1.0f);
}

class StomachThirdPhase : public StomachTest {};

TEST_F(StomachThirdPhase, APartLetGoBeforeItArrivesGoesBack) {
    openThirdPhase();
    cutBoth();
    ASSERT_EQ(phase->cutsDone, 1);
    dragTo(Vec2(kOrganPartZoom), Vec2(700, 500));
    EXPECT_EQ(phase->oldPartState, 1);
    lift();
    EXPECT_EQ(phase->oldPartState, 0);
    driver().advance(2.1);
    EXPECT_EQ(phase->organPart->getPosition(), designPoint(kOrganPartZoom));
    dragTo(Vec2(kOrganPartZoom), kDishSpot - Vec2(0, 30));
    EXPECT_EQ(phase->oldPartState, 100);
}

TEST_F(StomachThirdPhase, TheNeedleStaysWhereItIsLetGoAfterTheFirstStitch) {
    openThirdPhase();
    toTheNeedle();
    ASSERT_EQ(phase->toolState[0], 2);
    const Vec2 first = kStitchUpPositions[0] - Vec2(60, 30);
    dragTo(Vec2(0, 476), first);
    lift();  // lost: the stitch switched the touches off
    ASSERT_EQ(phase->stitchesUp[0]->getOpacity(), 200);
    driver().advance(0.8);
    // A touch that makes no stitch, then let go: the needle stays, input rests 2 s.
    dragTo(first + Vec2(0, 30), Vec2(300, 600));
    lift(Vec2(300, 600));
    driver().advance(2.1);
    const Vec2 left = phase->toolIcons[1]->getPosition();
    EXPECT_EQ(left, Vec2(300, 630));
    // Taken again where it lies: no new zoom and no new voice.
    const int voices = timesPlayed("Take some Stitches.mp3");
    press(Vec2(300, 630));
    EXPECT_EQ(phase->selectedTool, 1);
    EXPECT_EQ(timesPlayed("Take some Stitches.mp3"), voices);
    moveTo(kStitchDownPositions[0] + Vec2(10, 10) - Vec2(60, 30));
    EXPECT_EQ(phase->stitchesDown[0]->getOpacity(), 200);
}

TEST_F(StomachThirdPhase, TheBackKeyWaitsASecondAndLeavesWhileTheChecklistStillOpens) {
    phase = open<Third_part_stomach_surgery>();
    driver().advance(0.5);
    driver().back();
    driver().advance(0.3);
    EXPECT_EQ(driver().runningSceneClass(), "Third_part_stomach_surgery");
    driver().advance(0.8);
    tapAt(centre(phase->checklistButton));
    driver().advance(0.3);
    driver().back();  // still opening: the scene is left
    driver().advance(0.4);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(StomachThirdPhase, AnAcknowledgedToolTicksItsLineWithinAFrame) {
    openThirdPhase();
    tapAt(Vec2(600, 600));  // the per-frame check starts with the first touch
    cutBoth();
    dragTo(Vec2(kOrganPartZoom), kDishSpot - Vec2(0, 30));
    driver().advance(2.1);
    dragTo(Vec2(kDishShown), Vec2(463, 160));
    driver().advance(0.9);
    ASSERT_EQ(phase->toolState[0], 1);
    driver().advance(0.15);
    ASSERT_EQ(phase->toolState[0], 2);
    EXPECT_TRUE(phase->tickMarks[0]->isVisible());
    EXPECT_FALSE(phase->tickMarks[1]->isVisible());
    EXPECT_EQ(phase->toolIcons[1]->getOpacity(), 255);
}

// Stitches, lens and the magnifier tools, played through: no tool is taken during a zoom, the
// spray is held above the magnifier, the liquid needs its seventeen rubs, and the rub and blow sounds are
// rationed.
TEST_F(StomachThirdPhase, TheMagnifierToolsCountAndDrawAsTheyShould) {
    openThirdPhase();
    toTheNeedle();
    Vec2 finger(0, 476);
    for (int n = 0; n < 4; ++n)
        for (const Vec2& stitch : {kStitchUpPositions[n], kStitchDownPositions[n] + Vec2(10, 10)}) {
            dragTo(finger, stitch - Vec2(60, 30));
            lift();
            driver().advance(0.8);
            finger = stitch - Vec2(60, 30);
        }
    driver().advance(0.5);
    ASSERT_EQ(phase->toolState[1], 2);
    dragTo(Vec2(0, 168), kLensSpot - Vec2(0, 30));
    lift();
    driver().advance(1.1);
    ASSERT_TRUE(phase->magnifierView->isVisible());
    // The acknowledgement zooms out for 0.3 s; no tool is taken meanwhile.
    press(Vec2(1040, 477));
    EXPECT_EQ(phase->selectedTool, -1);
    lift();
    driver().advance(0.3);

    press(Vec2(1040, 477));
    ASSERT_EQ(phase->selectedTool, 3);
    const auto& order = phase->getChildren();
    auto rank = [&](const Node* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_GT(rank(phase->toolIcons[3]), rank(phase->germs[0]));
    EXPECT_GT(rank(phase->germs[0]), rank(phase->magnifierView));
    for (const Vec2& germ : kMagnifierGerms) moveTo(germ - Vec2(100, 0) + Vec2(70, -100));
    lift();
    driver().advance(1.1);
    ASSERT_EQ(phase->toolState[3], 2);

    press(Vec2(1110, 240));
    ASSERT_TRUE(phase->blowerLight->isVisible());
    const int blows = timesPlayed("Blower-on-face_Tap.mp3");
    for (int frame = 0; frame < 60; ++frame) moveTo(Vec2(300, 650) + Vec2(frame % 2 ? 2.0f : -2.0f, 0));
    EXPECT_EQ(timesPlayed("Blower-on-face_Tap.mp3"), blows + 1);  // one a 1.09 s
    for (const Vec2& germ : kMagnifierBoneGerms) moveTo(germ - Vec2(100, 0) + Vec2(140, -30));
    lift();
    driver().advance(1.1);
    ASSERT_EQ(phase->toolState[4], 2);

    press(Vec2(1044, 174));
    const int rubs = timesPlayed("cotton swab.mp3");
    const Vec2 over = kMagnifierLiquid[0] - Vec2(0, 30);
    for (int rub = 0; rub < 16; ++rub) moveTo(over + Vec2(rub % 2 ? 2.0f : -2.0f, 0));
    EXPECT_EQ(phase->liquidSpots[0]->getOpacity(), 15);
    moveTo(over);
    EXPECT_EQ(phase->liquidSpots[0]->getOpacity(), 0);
    EXPECT_EQ(timesPlayed("cotton swab.mp3") - rubs, 1);  // 17 rubs in 0.3 s: one sound a 0.55 s
    driver().advance(0.6);
    const Vec2 next = kMagnifierLiquid[1] - Vec2(0, 30);
    for (int rub = 0; rub < 3; ++rub) moveTo(next + Vec2(rub % 2 ? 2.0f : -2.0f, 0));
    EXPECT_EQ(timesPlayed("cotton swab.mp3") - rubs, 2);
    lift();
}

}  // namespace
}  // namespace stomach_test
