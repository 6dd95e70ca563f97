// The six flu tasks: their fixed order, the read-outs of the first three, the spoonfuls and the
// oxygen mask, as the child plays them by touches.
#include "flu_fixture.h"

#include "actions/Action.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "scene/RenderTexture.h"
#include "toolkit/HintAnimation.h"

using namespace engine;

namespace flu_test {
namespace {

class FluTasks : public FluTest {};

TEST_F(FluTasks, EachToolWaitsForTheTaskBeforeIt) {
    openScenePastTheIntro();
    // Every later tool is lit or not; only the finished task before it lets it be taken.
    for (int task = flu::Stethoscope; task <= flu::Towel; ++task) {
        scene->panelTool[flu::kTaskPanelTool[task]]->setOpacity(255);
        driver().down(at(scene->panelTool[flu::kTaskPanelTool[task]]));
        driver().move(finger::kAway);
        driver().up(finger::kAway);
        EXPECT_EQ(scene->currentTool, 0) << "task " << task;
        EXPECT_FALSE(scene->pouringBottle->isVisible()) << "task " << task;
    }
    driver().down(at(scene->spoon));  // shown from the start, but empty
    driver().up(at(scene->spoon));
    EXPECT_EQ(scene->currentTool, 0);

    // During the thermometer's read-out no tool can be taken, the thermometer included.
    driver().down(at(scene->panelTool[4]));
    driver().move(finger::kMouth);
    driver().up(finger::kMouth);
    ASSERT_TRUE(scene->thermoReadout2->isVisible());
    for (int j : {4, 5}) {
        driver().tap(at(scene->panelTool[j]));
        EXPECT_FALSE(scene->toolInHand) << "panel tool " << j;
    }
    driver().advance(3.3);
    EXPECT_TRUE(scene->taskDone[flu::Thermometer]);
    EXPECT_FALSE(scene->taskDone[flu::Stethoscope]);
}

TEST_F(FluTasks, TheThermometerGoesBackWhenDroppedAwayAndReadsOutOnTheMouth) {
    openScenePastTheIntro();
    driver().down(at(scene->panelTool[4]));
    EXPECT_FALSE(scene->panelTool[4]->isVisible());
    EXPECT_TRUE(scene->hintPicture->isVisible());
    driver().move(finger::kAway);
    EXPECT_FALSE(scene->homeButton->isVisible());
    driver().up(finger::kAway);
    EXPECT_TRUE(scene->panelTool[4]->isVisible());
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_FALSE(scene->hintPicture->isVisible());
    EXPECT_EQ(scene->toolInUse[1]->getPosition(), Vec2(100000, 100000));
    driver().advance(0.2);
    EXPECT_NEAR(scene->hintLayer->arrowHint->getPositionX(), 358, 0.01);  // bobbing up from 249
    EXPECT_NEAR(scene->hintLayer->arrowHint->getPositionY(), 257, 8);

    driver().down(at(scene->panelTool[4]));
    driver().move(finger::kMouth);
    EXPECT_FALSE(scene->toolInHand);
    EXPECT_EQ(timesPlayed("Thermo meter.mp3"), 1);
    driver().advance(1.5);
    EXPECT_NEAR(scene->thermoReadoutBar->getPercentage(), 50, 3);  // 100 % down to 0 in 3 s
    driver().up(finger::kMouth);
    driver().advance(1.8);
    EXPECT_TRUE(scene->taskDone[flu::Thermometer]);
    EXPECT_FLOAT_EQ(scene->thermoReadoutBar->getPercentage(), 0);
    EXPECT_TRUE(scene->thermoReadoutBar->isVisible());
    EXPECT_FALSE(scene->thermoReadout2->isVisible());
    EXPECT_EQ(scene->panelTool[4]->getOpacity(), 150);
    EXPECT_EQ(scene->panelTool[5]->getOpacity(), 255);
}

TEST_F(FluTasks, TheStethoscopeBarKeepsItsReadingAcrossAReleaseAndEndsAtNinetyPercent) {
    openScenePastTheIntro();
    doThermometer();
    driver().down(at(scene->panelTool[5]));
    driver().move(finger::kChest);
    EXPECT_TRUE(scene->scopeOnChest);
    EXPECT_EQ(timesPlayed("heart beat.mp3"), 1);
    driver().advance(1.2);
    driver().up(finger::kChest);
    const float kept = scene->scopeBar->getPercentage();
    EXPECT_GT(kept, 30);
    EXPECT_LT(kept, 50);
    driver().advance(1.0);
    EXPECT_FLOAT_EQ(scene->scopeBar->getPercentage(), kept);
    EXPECT_TRUE(scene->scopeBarFrame->isVisible());
    EXPECT_FALSE(scene->heartMonitor->isVisible());

    // Off the chest the reading freezes; back on it, the rest fills in a fresh 3 s.
    driver().down(at(scene->panelTool[5]));
    driver().move(finger::kAway);
    driver().advance(0.5);
    EXPECT_FLOAT_EQ(scene->scopeBar->getPercentage(), kept);
    driver().move(finger::kChest);
    EXPECT_EQ(timesPlayed("heart beat.mp3"), 2);
    // Off and on again within 0.9 s of that start: the loop stays off until a later move.
    driver().move(finger::kAway);
    driver().move(finger::kChest);
    EXPECT_EQ(timesPlayed("heart beat.mp3"), 2);
    driver().advance(1.0);
    driver().move(finger::kChest + Vec2(5, 0));
    EXPECT_EQ(timesPlayed("heart beat.mp3"), 3);
    EXPECT_FALSE(scene->taskDone[flu::Stethoscope]);
    driver().advance(2.5);  // at 90 % the running monitor cycle ends the task, no move needed
    EXPECT_TRUE(scene->taskDone[flu::Stethoscope]);
    EXPECT_FALSE(scene->toolInHand);
    EXPECT_FALSE(scene->heartMonitor->isVisible());
    EXPECT_EQ(scene->heartMonitor->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scene->panelTool[5]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scene->panelTool[3]->getOpacity(), 255);
    driver().up(finger::kChest);
    EXPECT_EQ(timesPlayed("check the heart beats.mp3"), 1);  // the first pick-up only
}

TEST_F(FluTasks, TheSprayLoopsOnlyAtTheNoseAndEndsAtAFullBar) {
    openScenePastTheIntro();
    doTasksUpTo(2);
    driver().down(at(scene->panelTool[3]));
    driver().move(finger::kUnderNose);
    EXPECT_EQ(timesPlayed("spray.mp3"), 1);
    driver().advance(1.0);
    EXPECT_TRUE(scene->sprayParticle->isVisible());
    driver().move(finger::kAway);
    EXPECT_FALSE(scene->sprayParticle->isVisible());
    const float kept = scene->sprayBar->getPercentage();
    driver().advance(0.5);
    EXPECT_FLOAT_EQ(scene->sprayBar->getPercentage(), kept);
    driver().move(finger::kUnderNose);
    EXPECT_EQ(timesPlayed("spray.mp3"), 2);  // back on the nose, the loop starts again at once
    driver().advance(3.1);
    EXPECT_TRUE(scene->taskDone[flu::Spray]);
    EXPECT_EQ(scene->panelTool[3]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scene->sprayBar->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(scene->panelTool[6]->getOpacity(), 255);
    driver().up(finger::kUnderNose);
}

TEST_F(FluTasks, ThreeSpoonfulsWithRefillsInBetween) {
    openScenePastTheIntro();
    doTasksUpTo(3);
    driver().tap(at(scene->panelTool[6]));
    EXPECT_EQ(timesPlayed("now give her medicine.mp3"), 1);
    driver().advance(0.3);
    driver().tap(finger::kPouringBottle);  // the bottle is on its way: no second pour
    driver().tap(at(scene->spoon));        // not filled yet
    EXPECT_FALSE(scene->toolInHand);
    driver().advance(2.3);
    ASSERT_TRUE(scene->spoonFilled);
    EXPECT_EQ(scene->spoon->getFileName(), "FluDocSpoonAni2.png");

    // Dropped away from the mouth, the spoon goes back still filled.
    driver().down(at(scene->spoon));
    driver().move(finger::kAway);
    driver().up(finger::kAway);
    EXPECT_EQ(scene->spoon->getPosition(), Vec2(575, 240));
    EXPECT_TRUE(scene->spoonFilled);

    giveSpoonful();
    EXPECT_EQ(scene->sipCount, 1);
    EXPECT_FALSE(scene->spoon->isVisible());
    EXPECT_EQ(scene->spoon->getPosition(), Vec2(489, 37));
    driver().advance(1.0);
    driver().tap(finger::kPouringBottle);  // the spoon is away: no refill
    driver().advance(0.5);
    EXPECT_EQ(scene->spoon->getPosition(), Vec2(489, 37));
    driver().advance(0.6);
    EXPECT_TRUE(scene->spoon->isVisible());
    EXPECT_FALSE(scene->spoonFilled);
    driver().tap(finger::kPouringBottle);
    driver().advance(2.6);
    giveSpoonful();
    driver().advance(2.1);
    driver().tap(finger::kPouringBottle);
    driver().advance(2.6);
    giveSpoonful();
    EXPECT_EQ(scene->sipCount, 3);
    EXPECT_TRUE(scene->taskDone[flu::Medicine]);
    EXPECT_EQ(timesPlayed("medicine sip.mp3"), 3);
    EXPECT_EQ(scene->panelTool[7]->getOpacity(), 255);
    EXPECT_EQ(scene->panelTool[8]->getOpacity(), 255);
}

TEST_F(FluTasks, TheMaskStaysOnForThreeSecondsAndCannotBeRetakenWhileTheFogFadesIn) {
    openScenePastTheIntro();
    doTasksUpTo(4);
    placeMask();
    ASSERT_TRUE(scene->maskOnFace);
    EXPECT_EQ(scene->toolInUse[5]->getPosition(), Vec2(69, 536));
    EXPECT_TRUE(scene->maskSmoke->isActive());
    EXPECT_EQ(timesPlayed("oxygen mask.mp3"), 1);
    driver().advance(1.0);
    driver().tap(finger::kPlacedMask);  // still within its 3 s
    EXPECT_TRUE(scene->maskOnFace);
    driver().advance(2.1);
    driver().tap(finger::kPlacedMask);
    EXPECT_FALSE(scene->maskOnFace);
    EXPECT_FALSE(scene->maskSmoke->isActive());
    EXPECT_TRUE(scene->panelTool[8]->isVisible());

    // While the fog fades in, neither the mask nor the towel can be taken.
    driver().advance(1.0);
    driver().down(finger::kMaskPanel);
    driver().move(finger::kMaskToFace);
    driver().up(finger::kMaskToFace);
    EXPECT_FALSE(scene->maskOnFace);
    EXPECT_FALSE(scene->toolInUse[5]->isVisible());
    driver().down(at(scene->panelTool[2]));
    EXPECT_FALSE(scene->toolInHand);
    driver().up(at(scene->panelTool[2]));
    driver().advance(2.1);
    EXPECT_TRUE(scene->taskDone[flu::OxygenMask]);
    EXPECT_TRUE(scene->fogCanvas->isVisible());
    EXPECT_EQ(scene->panelTool[2]->getOpacity(), 255);

    // Once the fog is up the mask is done for good: its loop and smoke stay off.
    driver().down(finger::kMaskPanel);
    driver().move(finger::kMaskToFace);
    driver().up(finger::kMaskToFace);
    EXPECT_FALSE(scene->maskOnFace);
    EXPECT_EQ(timesPlayed("oxygen mask.mp3"), 1);
    driver().down(at(scene->panelTool[2]));
    EXPECT_TRUE(scene->toolInHand);
    EXPECT_EQ(scene->currentTool, flu::Towel);
}

TEST_F(FluTasks, AMaskDroppedBeforeTheFaceGoesBackToThePanel) {
    openScenePastTheIntro();
    doTasksUpTo(4);
    driver().down(finger::kMaskPanel);
    EXPECT_FALSE(scene->panelTool[8]->isVisible());
    EXPECT_TRUE(scene->panelTool[7]->isVisible());
    driver().move(Vec2(600, 500));  // right of x 340 only the y follows
    EXPECT_FLOAT_EQ(scene->toolInUse[5]->getPositionX(), finger::kMaskPanel.x - 220);
    EXPECT_FLOAT_EQ(scene->toolInUse[5]->getPositionY(), 560);
    driver().up(Vec2(600, 500));
    EXPECT_TRUE(scene->panelTool[8]->isVisible());
    EXPECT_FALSE(scene->toolInUse[5]->isVisible());
    EXPECT_EQ(scene->toolProbe->getPosition(), Vec2(100000, 100000));
    placeMask();
    EXPECT_TRUE(scene->maskOnFace);
    EXPECT_EQ(timesPlayed("Put the oxygen mask on her face.mp3"), 1);
}

}  // namespace
}  // namespace flu_test
