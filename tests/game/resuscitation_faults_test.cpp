// The first phase's mended faults: the close-up opened before the mask stage has ended, the mask's
// completion after the current tool changed, taps outside their stage, a second way out during
// the first, and touches converted through the close-up while it is closed.
#include <cmath>

#include "actions/DelayTime.h"
#include "resuscitation_fixture.h"
#include "runtime/EventDispatcher.h"
#include "toolkit/ToolPanel.h"

using namespace engine;
using namespace resus;

namespace resus_test {
namespace {

class ResusFaults : public ResusTest {
protected:
    /// Shocks four times, one every 1.1 s, from the close-up with the gel spread.
    void fourShocks() {
        for (int i = 0; i < 4; ++i) {
            shock();
            driver().advance(1.1);
        }
    }
};

TEST_F(ResusFaults, CloseUpOpenedOneSecondAfterTheFourthMaskTapStillCompletesTheMaskAndTakesFourShocks) {
    giveTheFourthMaskTap();
    driver().advance(1.0);
    const int praise = timesPlayed("Good.mp3");
    openTheCloseUp();
    EXPECT_EQ(scene->tapCount, 0);  // the shocks count afresh
    EXPECT_TRUE(scene->checkSigns[kRowMask]->isVisible());
    EXPECT_EQ(timesPlayed("Good.mp3"), praise + 1);

    driver().advance(5.0);  // well past the moment the cancelled indication was due
    EXPECT_EQ(timesPlayed("Good.mp3"), praise + 1) << "the mask completes once";

    spreadTheGel();
    placeThePaddles();
    driver().advance(0.1);
    fourShocks();
    EXPECT_EQ(scene->wellDoneLayer->getScale(), 1);
    EXPECT_TRUE(scene->checkSigns[kRowShocks]->isVisible());
    EXPECT_EQ(timesPlayed("Good.mp3"), praise + 1);
}

TEST_F(ResusFaults, CloseUpOpenedJustBeforeTheMaskCompletionKeepsTheMaskAsTheToolItFinishes) {
    giveTheFourthMaskTap();
    // The stage ends 3.0 s after the fourth tap and the mask's completion is due 0.5 s later:
    // the close-up button is held between the two, so the current tool is 3 when it runs.
    driver().advance(3.2);
    ASSERT_EQ(scene->tapStage, 0);
    press(centre(scene->panelIcons[CloseUpButton]));
    ASSERT_EQ(scene->currentTool, CloseUpButton);
    const int praise = timesPlayed("Good.mp3");
    driver().advance(0.5);
    EXPECT_EQ(timesPlayed("Good.mp3"), praise + 1);
    EXPECT_TRUE(scene->checkSigns[kRowMask]->isVisible());
    EXPECT_EQ(scene->toolInHand, 1) << "the held close-up button stays held";
    lift();
    EXPECT_EQ(scene->toolInHand, 0);
    driver().advance(1.1);

    spreadTheGel();
    placeThePaddles();
    driver().advance(0.1);
    fourShocks();
    EXPECT_EQ(scene->wellDoneLayer->getScale(), 1);
}

TEST_F(ResusFaults, TheToolCompletionIgnoresANumberThatIsNoMainTool) {
    openPhase1();
    driver().advance(1.1);
    for (int tool : {0, 3, -1, 7}) scene->ToolDoneAction(tool);
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(scene->checkSigns[k]->isVisible());
    EXPECT_EQ(timesPlayed("Nice job.mp3") + timesPlayed("Good.mp3"), 0);
}

TEST_F(ResusFaults, TapsOnTheNurseBeforeTheMaskIsOnCountForNothing) {
    finishTheBlower();
    ASSERT_EQ(scene->tapStage, 3);
    const int taps = timesPlayed("Tap Button.mp3");
    for (int i = 0; i < 6; ++i) {
        tap(scene->nurseTapImage);
        driver().advance(3.1);
    }
    EXPECT_EQ(scene->tapCount, 0);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), taps);
    EXPECT_FALSE(scene->checkSigns[kRowMask]->isVisible());
    EXPECT_EQ(scene->panelIcons[CloseUpButton]->getOpacity(), 254);

    // The mask then needs its own four taps.
    placeTheMask();
    driver().advance(1.1);
    tapTheNurse(3, 3.1);
    EXPECT_EQ(scene->panelIcons[CloseUpButton]->getOpacity(), 254);
    tap(scene->nurseTapImage);
    EXPECT_EQ(scene->panelIcons[CloseUpButton]->getOpacity(), 255);
}

TEST_F(ResusFaults, TapsAfterTheMaskIsDoneNeitherReplayNorRepeatIt) {
    giveTheFourthMaskTap();
    driver().advance(3.6);  // the stage ends and the mask completes
    ASSERT_TRUE(scene->checkSigns[kRowMask]->isVisible());
    EXPECT_NE(scene->nurseTapImage->getTag(), DoneTag) << "not armed after the mask";
    const int praise = timesPlayed("Good.mp3");
    driver().advance(3.0);  // the patient rests
    for (int i = 0; i < 5; ++i) {
        tap(scene->nurseTapImage);
        driver().advance(3.1);
    }
    EXPECT_EQ(scene->tapCount, 0);
    EXPECT_EQ(timesPlayed("Good.mp3"), praise);
}

TEST_F(ResusFaults, ATapWhileThePatientIsBusyLeavesTheAreaArmed) {
    finishTheBlower();
    placeTheMask();
    driver().advance(1.1);
    ASSERT_EQ(scene->nurseTapImage->getTag(), DoneTag);
    scene->patientTapArea->runAction(DelayTime::create(2.0f));  // busy, as after a fourth tap
    tap(scene->nurseTapImage);
    EXPECT_EQ(scene->tapCount, 0);
    EXPECT_EQ(scene->nurseTapImage->getTag(), DoneTag);
    driver().advance(2.1);
    tap(scene->nurseTapImage);
    EXPECT_EQ(scene->tapCount, 1);
}

TEST_F(ResusFaults, PhaseOneTouchesWhileTheCloseUpIsClosedGiveNoNaNAndReachNothingInIt) {
    openPhase1();
    driver().advance(1.1);
    ASSERT_EQ(scene->zoomLayer->getScale(), 0);
    // Where the close-up's gel tube and paddles would be, and where the paddles rest on the chest.
    // (Close-up positions are the scene layer's own while it is open.)
    const Vec2 points[] = {onScreen(scene->zoomPanelTools[GelTube]->getPosition()),
                           onScreen(scene->zoomPanelTools[Paddles]->getPosition()),
                           onScreen(scene->paddleTarget->getPosition() - kPaddlesProbe), Vec2(512, 384)};
    for (const Vec2& point : points) {
        driver().down(point);
        EXPECT_FALSE(std::isnan(scene->zoomTouchPoint.x) || std::isnan(scene->zoomTouchPoint.y));
        EXPECT_EQ(scene->toolInHand, 0);
        EXPECT_EQ(scene->currentTool, 0);
        driver().move(point + Vec2(5, 5));
        driver().up(point + Vec2(5, 5));
    }
    EXPECT_TRUE(scene->zoomPanelTools[GelTube]->isVisible());
    EXPECT_EQ(scene->tapCount, 0);
}

TEST_F(ResusFaults, ACancelledTouchSendsTheHeldToolBackInBothPhases) {
    lowerTheBed();
    press(centre(scene->panelIcons[Blower]));
    moveTo(onScreen(Vec2(500, 600)));
    ASSERT_EQ(scene->toolInHand, 1);
    driver().cancel(finger);
    EXPECT_EQ(scene->toolInHand, 0);
    driver().advance(1.1);
    EXPECT_TRUE(scene->panelIcons[Blower]->isVisible());
    EXPECT_EQ(scene->dragTools[Blower]->getPosition(), kFarAway);
    placeTheBlower();  // and it can be used again

    openPhase2();
    phase2->stepDone[1] = phase2->stepDone[2] = true;
    press(centre(phase2->capsuleBox));
    moveTo(phase2->convertToWorldSpace(Vec2(100, 600)));
    driver().cancel(finger);
    EXPECT_FALSE(phase2->toolInHand);
    EXPECT_EQ(phase2->capsule->getPosition(), kCapsule);
    EXPECT_TRUE(phase2->homeButton->isVisible());
}

}  // namespace
}  // namespace resus_test
