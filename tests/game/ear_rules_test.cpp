// The ear clinic's pick-up rules, voices, checklist and ways out.
#include "../support/exit_checks.h"
#include "ear_fixture.h"

#include "menus/Level_Screen.h"
#include "toolkit/HintAnimation.h"

using namespace engine;
using namespace ear;

namespace {

class EarRules : public ear_test::EarTest {
protected:
    /// Picks tool `tool` up and lifts the finger at once; true when it was picked up.
    bool pickAndDrop(int tool) {
        const int before = scene->toolInHand;
        pickUp(tool);
        const bool picked = before == 0 && scene->toolInHand == 1 && scene->currentTool == tool;
        lift();
        return picked;
    }
};

TEST_F(EarRules, NoToolBeforeTheEarTapThenOnlyTheBlowerUntilItIsDone) {
    openScene();
    driver().advance(1.1);
    for (int t = Blower; t <= Tweezers; ++t) EXPECT_FALSE(pickAndDrop(t)) << "tool " << t;
    driver().tap(centre(scene->nextButton));
    EXPECT_EQ(scene->panelPage, 0) << "Next is off before the blower is done";

    driver().tap(centre(scene->bigEar));
    driver().advance(1.2);
    EXPECT_FALSE(pickAndDrop(Scissors));
    driver().tap(centre(scene->nextButton));
    EXPECT_EQ(scene->panelPage, 0);
    EXPECT_TRUE(pickAndDrop(Blower));
}

TEST_F(EarRules, ASecondFingerCannotPickAToolWhileOneIsHeld) {
    openPanel();
    pickUp(Scissors);
    press(centre(scene->toolIcons[EarBud]), 1);
    EXPECT_EQ(scene->currentTool, Scissors);
    EXPECT_TRUE(scene->toolIcons[EarBud]->isVisible());
}

TEST_F(EarRules, PuttingAToolBackLocksTouchesForOneSecond) {
    openPanel();
    ASSERT_TRUE(pickAndDrop(Scissors));
    driver().advance(0.5);
    EXPECT_FALSE(pickAndDrop(EarBud));
    driver().advance(0.6);
    EXPECT_TRUE(pickAndDrop(EarBud));
}

TEST_F(EarRules, AToolsVoiceComesOnceInTenSecondsAndNeverOnceItIsFinished) {
    openPanel();
    ASSERT_TRUE(pickAndDrop(Scissors));
    driver().advance(1.1);
    ASSERT_TRUE(pickAndDrop(Scissors));
    EXPECT_EQ(timesPlayed("Use the scissor to cut those hairs.mp3"), 1);
    driver().advance(10.0);
    ASSERT_TRUE(pickAndDrop(Scissors));
    EXPECT_EQ(timesPlayed("Use the scissor to cut those hairs.mp3"), 2);

    // The finished blower: picked up again, it shows its picture but no arrow and says nothing.
    driver().advance(1.1);
    pickUp(Blower);
    ASSERT_EQ(scene->currentTool, Blower);
    driver().advance(0.6);
    EXPECT_EQ(timesPlayed("use that machine carefully.mp3"), 1);
    EXPECT_EQ(scene->hints[1]->arrowHint->getPosition(), Vec2(10000, 10000));
    EXPECT_EQ(scene->hintLabel->getPosition(), Vec2(940, 90));
    lift();
}

// The bud works with a small tip; finished in the hand, it takes the small tip with it.
TEST_F(EarRules, TheBudFinishedInTheHandLeavesTheNextToolItsFullTip) {
    openPanel();
    driver().advance(1.1);
    pickUp(EarBud);
    EXPECT_FLOAT_EQ(scene->probe->getScale(), 0.5f);
    for (int dust = 1; dust <= kDustCount; ++dust) {
        for (int rub = 0; rub < 5; ++rub) {
            tipOn(scene->earDusts[dust]);
            driver().advance(1.05);  // a dust takes one rub a second
        }
    }
    ASSERT_TRUE(scene->toolDone[EarBud]);
    ASSERT_EQ(scene->toolInHand, 0);
    lift();
    driver().advance(1.1);
    pickUp(Tweezers);
    ASSERT_EQ(scene->currentTool, Tweezers);
    EXPECT_FLOAT_EQ(scene->probe->getScale(), 0.8f);
    lift();
}

TEST_F(EarRules, WhileTheChecklistIsOpenOnlyItsCloseButtonAnswers) {
    openPanel();
    driver().advance(1.0);  // the checklist button wiggles 1.5 s after a finish, taking no tap
    driver().tap(centre(scene->checklistButton));
    driver().advance(0.6);
    ASSERT_EQ(scene->checklistLayer->getScale(), 1.0f);
    EXPECT_TRUE(scene->checkSigns[Blower]->isVisible());
    EXPECT_FALSE(scene->checkSigns[Scissors]->isVisible());
    EXPECT_FALSE(pickAndDrop(Scissors));

    driver().tap(centre(scene->checklistClose));
    driver().advance(1.6);
    EXPECT_EQ(scene->checklistLayer->getScale(), 0.0f);
    EXPECT_TRUE(pickAndDrop(Scissors));
}

TEST_F(EarRules, TheHomeButtonCancelsTheScenesTimersAndLeaves) {
    openScene();
    driver().advance(1.1);
    driver().tap(centre(scene->homeButton));
    // The per-frame check is cancelled with the rest: a finished level no longer ends.
    for (int t = 1; t <= kToolCount; ++t) scene->toolDone[t] = true;
    driver().frames(2);
    EXPECT_EQ(scene->levelFinished, 0);
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
    driver().advance(1.6);  // 0.5 s, then a 1 s round fade
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(EarRules, TheBackKeyWaitsOneSecondThenClosesTheChecklistBeforeLeaving) {
    openScene();
    driver().back();
    EXPECT_EQ(driver().runningSceneClass(), "Ear_surgeryView");

    driver().advance(1.1);
    driver().tap(centre(scene->checklistButton));
    driver().advance(0.6);
    driver().back();
    EXPECT_EQ(scene->checklistLayer->getScale(), 0.0f);
    EXPECT_EQ(driver().runningSceneClass(), "Ear_surgeryView");

    driver().back();
    driver().advance(0.3);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(EarRules, TheBackKeyClosesTheMagnifiedViewWhichOpensAgainWithoutASecondFinish) {
    openZoomView();
    ASSERT_TRUE(scene->toolDone[ZoomTool]);
    driver().back();
    EXPECT_FALSE(scene->zoomLayer->isVisible());
    EXPECT_EQ(scene->toolIcons[ZoomTool]->getOpacity(), 255);
    EXPECT_EQ(scene->toolIcons[Laser]->getOpacity(), 254);
    EXPECT_EQ(driver().runningSceneClass(), "Ear_surgeryView");

    driver().advance(0.6);
    pickUp(ZoomTool);
    tipOn(scene->canalBox);
    lift();
    driver().advance(1.1);
    EXPECT_TRUE(scene->zoomLayer->isVisible());
    EXPECT_EQ(timesPlayed("yeww! There are germs.mp3"), 1);
    EXPECT_EQ(scene->heldTools[ZoomTool]->getPosition(), Vec2(100000, 100000));
}

TEST_F(EarRules, ALaserTargetOutsideTheMagnifierDoesNotReact) {
    openZoomView();
    pickUp(Laser);
    tipOn(scene->zoomGerms[2]);  // the magnifier still lies at the far left
    driver().advance(0.6);
    EXPECT_EQ(scene->toolCounter[Laser], 0);
    EXPECT_NE(scene->zoomGerms[2]->getTag(), Ear_surgeryView::DoneTag);
    EXPECT_EQ(scene->toolInHand, 1);
    lift();
}

TEST_F(EarRules, OnceTheOverlayShowsTapsStopAndTheBackKeyLeavesEvenFromTheMagnifiedView) {
    openZoomView();
    scene->ViewDone();
    driver().frames(1);
    ASSERT_NE(scene->getChildByTag(SceneLayer::CompleteScreenTag), nullptr);
    EXPECT_EQ(scene->getChildByTag(SceneLayer::CompleteScreenTag)->getLocalZOrder(), 500);
    driver().advance(1.0);  // past the checklist button's wiggle
    driver().tap(centre(scene->checklistButton));
    driver().advance(0.6);
    EXPECT_EQ(scene->checklistLayer->getScale(), 0.0f);

    driver().back();
    driver().advance(0.3);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

}  // namespace

namespace {

// Mended with the one way out: the home button's delayed change and the back key each replaced
// the scene, and a second finger on the home button asked for the change again.
class EarSameFrame : public ear_test::EarTest, public ::testing::WithParamInterface<exit_checks::HomeOrBack> {
protected:
    void queue(bool home, int id) { exit_checks::queueHomeOrBack(driver(), home, centre(scene->homeButton), id); }
};

TEST_P(EarSameFrame, OneReplacementAndOnlyTheFirstWaysClick) {
    const exit_checks::HomeOrBack& c = GetParam();
    openScene();
    driver().advance(1.1);
    const double t = exit_checks::inOneFrame(driver(), [&] { queue(c.homeFirst, 0); }, [&] { queue(c.homeSecond, 1); });
    // The home button's press stands for 0.5 s before its change; the later way asks meanwhile.
    driver().advance(0.2);
    queue(!c.homeFirst, 2);
    driver().frames(1);
    driver().advance(2.0);
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"Level_Screen"});
    EXPECT_EQ(exit_checks::screenViews(driver()), std::vector<std::string>{"Moonclinic : Level_Screen"});
    EXPECT_EQ(exit_checks::playedAfterTheStop(t),
              c.homeFirst ? std::vector<std::string>{"Other button.mp3"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ways, EarSameFrame, ::testing::ValuesIn(exit_checks::kHomeOrBackPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// The home button waits 0.5 s, then a black fade of 1 s; the back key's fade is white, 0.25 s.
TEST_F(EarSameFrame, EachWayOutBuildsItsFade) {
    openScene();
    driver().advance(1.1);
    driver().tap(centre(scene->homeButton));
    driver().advance(0.45);
    EXPECT_FALSE(exit_checks::fadeNow().running) << "the press stands for 0.5 s first";
    driver().advance(0.1);
    EXPECT_EQ(exit_checks::fadeNow(), exit_checks::black(1.0f));

    openScene();
    driver().advance(1.1);
    driver().back();
    EXPECT_EQ(exit_checks::fadeNow(), exit_checks::white(0.25f));
}

}  // namespace
