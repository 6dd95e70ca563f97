// The throat clinic's tool steps at their edges: rubbing counts, the waiting dropper across
// pages, the zoom tools outside the zoom view, the lamp, the bars, the reopened zoom view, the
// ticks and the voices.
#include "toolkit/ToolPanel.h"
#include "throat_fixture.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;
using namespace throat;

namespace {

class ThroatSteps : public throat_test::ThroatTest {
protected:
    int logCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : LogCapture::instance().lines()) n += line.text == text;
        return n;
    }
};

TEST_F(ThroatSteps, APatchTakes51RubsAndTheRubbingSoundStartsAtMostTwiceASecond) {
    openPlayField();
    driver().advance(1.0);  // the play field's "ouch" keeps the sound gate shut for its first second
    pickUp(CottonBud);
    probeOn(scene->budInjuries[2]);  // the first rub
    driver().rub(finger, 3, 49, -1, 0, false);
    EXPECT_EQ(scene->budInjuries[2]->getOpacity(), 5);
    EXPECT_EQ(plays("cotton bud.mp3"), 2);  // 50 rubs a frame apart: 0.83 s
    driver().rub(finger, 3, 1, -1, 0, false);
    EXPECT_EQ(scene->budInjuries[2]->getOpacity(), 0);
    EXPECT_EQ(scene->budInjuries[1]->getOpacity(), 255);
    EXPECT_EQ(scene->currentTool, CottonBud);
    EXPECT_EQ(scene->toolDone[CottonBud], 0);
}

// The finished bud flies home in the same move and drops under the tools in use; its picture is
// left as it was held (only the other tools' flights change it).
TEST_F(ThroatSteps, TheFinishedCottonBudFliesHomeAsItWasHeld) {
    openPlayField();
    cottonBud();
    EXPECT_EQ(scene->toolDone[CottonBud], 1);
    EXPECT_EQ(scene->toolIcons[CottonBud]->getPosition(), scene->slotPos[CottonBud]);
    EXPECT_EQ(scene->toolIcons[CottonBud]->getLocalZOrder(), 2);
    EXPECT_EQ(scene->toolIcons[CottonBud]->getFileName(), "tool_use_move_1.png");
    EXPECT_EQ(scene->heldTool(), nullptr);
}

TEST_F(ThroatSteps, TheWaitingDropperStandsOverItsSpotOnEveryPageAndTakesTheTapThere) {
    openPlayField();
    toPage(1);
    pickUp(Dropper);
    probeOn(scene->redSpots[2]);
    lift();
    driver().advance(1.05);
    ASSERT_EQ(scene->dropperWaiting, 1);
    const Vec2 above = scene->redSpots[2]->getPosition() + Vec2(0, kDropperAboveSpot);
    nextPage();
    Sprite* dropper = scene->toolIcons[Dropper];
    EXPECT_TRUE(dropper->isVisible());
    EXPECT_EQ(dropper->getPosition(), above);
    driver().tap(centre(dropper));
    EXPECT_EQ(scene->dropperWaiting, 0);
    EXPECT_EQ(dropper->getPosition(), kFarAway);  // off its page it goes at once
    driver().advance(1.6);
    EXPECT_EQ(scene->redSpots[2]->getOpacity(), 0);
    EXPECT_EQ(scene->toolDone[Dropper], 0);  // one spot is left
    previousPage();
    driver().advance(0.4);
    EXPECT_TRUE(dropper->isVisible());
    EXPECT_EQ(dropper->getPosition(), scene->slotPos[Dropper]);
}

TEST_F(ThroatSteps, TheZoomToolsBeforeTheZoomViewShowOnlyTheirHintAndComeBack) {
    openPlayField();
    toPage(2);
    const Vec2 slot = scene->slotPos[Gel];
    pickUp(Gel);
    EXPECT_EQ(scene->currentTool, Gel);
    EXPECT_GT(scene->hintPicture->getNumberOfRunningActions(), 0u);
    moveTo(onScreen(Vec2(500, 500)));
    EXPECT_EQ(scene->toolIcons[Gel]->getPosition(), slot);
    lift();
    driver().advance(1.1);
    EXPECT_EQ(scene->currentTool, 0);
    EXPECT_EQ(scene->toolIcons[Gel]->getPosition(), slot);
    EXPECT_EQ(scene->toolIcons[Gel]->getLocalZOrder(), 2);
}

TEST_F(ThroatSteps, TheLampLightsOneBacteriumAtATimeAndTheMachineWorksOnlyThere) {
    openPlayField();
    openZoom();
    lampOn(scene->bacteria[2]);
    for (int b = 1; b <= kZoomSpotCount; ++b)
        EXPECT_EQ(scene->bacteria[b]->getOpacity(), b == 2 ? kLit : kUnlit) << "bacterium " << b;

    // The machine over an unlit bacterium does nothing.
    pickUp(Machine);
    probeOn(scene->bacteria[1]);
    EXPECT_EQ(scene->machineBar->getPercentage(), 0);
    lift();
    driver().advance(1.1);

    machineOn(1);
    EXPECT_EQ(scene->bacteria[1]->getScaleX(), 0);
    EXPECT_FLOAT_EQ(scene->machineBar->getPercentage(), 25);
    // Lit again, the destroyed one stops the lighting and takes no second hit.
    lampOn(scene->bacteria[1]);
    EXPECT_EQ(scene->bacteria[1]->getOpacity(), kLit);
    pickUp(Machine);
    probeOn(scene->bacteria[1]);
    lift();
    driver().advance(1.1);
    EXPECT_FLOAT_EQ(scene->machineBar->getPercentage(), 25);

    for (int b = 2; b <= kZoomSpotCount; ++b) machineOn(b);
    EXPECT_FLOAT_EQ(scene->machineBar->getPercentage(), 100);
    EXPECT_EQ(scene->toolDone[Machine], 1);
    EXPECT_FALSE(scene->machineBar->isVisible());
}

TEST_F(ThroatSteps, ToolFiveReopensTheZoomViewButIsReportedOnce) {
    openPlayField();
    plucker();
    openZoom();
    EXPECT_EQ(scene->germs[1]->getScaleX(), 0);
    driver().tap(centre(scene->zoomCloseButton));
    driver().advance(0.6);
    EXPECT_EQ(scene->zoomOpen, 0);
    EXPECT_FLOAT_EQ(scene->germs[1]->getScaleX(), 1.0f);
    EXPECT_FALSE(scene->germs[1]->isVisible());  // pulled germs stay away
    openZoom();
    EXPECT_EQ(logCount("tool_complete_5"), 1);
    EXPECT_EQ(scene->toolIcons[ToolFive]->getOpacity(), kToolFiveInZoom);
}

TEST_F(ThroatSteps, TheChecklistTicksExactlyTheFinishedTools) {
    openPlayField();
    cottonBud();
    injection();
    driver().tap(centre(scene->checklistButton));
    driver().advance(0.6);
    for (int n = 1; n <= kToolCount; ++n)
        EXPECT_EQ(scene->tickMarks[n]->isVisible(), n == CottonBud || n == Injection) << "tick " << n;
}

TEST_F(ThroatSteps, ToolVoicesCutTheOpeningLineAndAFinishedToolIsSilent) {
    openScene();
    driver().advance(4.1);
    ASSERT_TRUE(playing("Open the mouth .mp3"));
    driver().tap(centre(scene->startButton));
    driver().advance(1.05);
    pickUp(CottonBud);
    EXPECT_FALSE(playing("Open the mouth .mp3"));
    EXPECT_TRUE(playing("Take the cotton bud to clean the green part.mp3"));
    lift();
    driver().advance(1.1);
    cottonBud();
    const int voices = plays("Take the cotton bud to clean the green part.mp3");
    pickUp(CottonBud);
    EXPECT_EQ(plays("Take the cotton bud to clean the green part.mp3"), voices);
    lift();
}

}  // namespace
