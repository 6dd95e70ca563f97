// The leg clinic's six tasks: their order, the pick-up tests, the rubbing, the thorns with their
// grip and pull, and the placed band-aid and syringe.
#include "leg_fixture.h"

using namespace engine;
using namespace leg;

namespace {

// Each test opens the treatment and then plays the tasks in their order through the fixture's
// helpers, since a later tool can be taken only once the tasks before it are done. State is read
// straight from the scene's public fields. The tweezers need their own accessor because their one
// held picture serves as the carried tool, the closed pair holding a thorn and the target of the
// grip tap.
class LegTasks : public leg_test::LegTest {
protected:
    Sprite* tweezers() const { return scene->heldTools[kTools[Tweezers].held]; }
};

TEST_F(LegTasks, BeforeTheIceOnlyTheIceIconTakesATool) {
    openTreatment();
    // The five later tools are tried first, while no task is done. Each press is lifted again so
    // that the next one starts as a fresh touch.
    for (int tool : {Tweezers, Tissue, Antiseptic, BandAid, Syringe}) {
        pickUp(tool);
        EXPECT_FALSE(scene->toolInHand) << "tool " << tool;
        lift();
    }
    pickUp(IcePack);
    EXPECT_TRUE(scene->toolInHand);
    EXPECT_EQ(scene->currentTool, IcePack);
    EXPECT_EQ(timesPlayed("Apply ice in the affected areas.mp3"), 1);
}

// The antiseptic's and the band-aid's icons overlap; the touch's height tells them apart.
struct HeightCase {
    // The flags for these tasks are set directly, so a case depends on the order of tasks but not
    // on their animations.
    int tasksDone;   // tasks 1 to this one are done
    float y;         // layer height of the touch, inside both boxes' width
    int takes;       // the tool taken, 0 for none
};

class LegIconHeights : public leg_test::LegTest, public ::testing::WithParamInterface<HeightCase> {};

// The box checks show that the antiseptic's box spans at least 260 to 300 and the band-aid's at
// least 230 to 270, so both cover 260 to 270. After three tasks a touch at 270 lies in the due
// antiseptic's box and still takes nothing; after four, 260 does the same for the band-aid. Being
// inside the box is therefore not enough.
TEST_P(LegIconHeights, TheTouchHeightTellsTheAntisepticFromTheBandAid) {
    const HeightCase& c = GetParam();
    openTreatment();
    for (int t = 1; t <= c.tasksDone; ++t) scene->taskDone[t] = true;
    const float x = 500;
    // These checks guard the premise: if new pictures changed the boxes, the cases expecting no
    // tool could pass merely because the touch missed the icon.
    ASSERT_TRUE(scene->toolIcons[kTools[Antiseptic].icon]->getBoundingBox().containsPoint(Vec2(x, 300)));
    ASSERT_TRUE(scene->toolIcons[kTools[BandAid].icon]->getBoundingBox().containsPoint(Vec2(x, 230)));
    ASSERT_TRUE(scene->toolIcons[kTools[BandAid].icon]->getBoundingBox().containsPoint(Vec2(x, 270)));
    ASSERT_TRUE(scene->toolIcons[kTools[Antiseptic].icon]->getBoundingBox().containsPoint(Vec2(x, 260)));
    press(onScreen(Vec2(x, c.y)));
    EXPECT_EQ(scene->toolInHand, c.takes != 0);
    if (c.takes != 0) {
        EXPECT_EQ(scene->currentTool, c.takes);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, LegIconHeights,
                         ::testing::Values(HeightCase{3, 300, Antiseptic}, HeightCase{3, 270, 0},
                                           HeightCase{4, 230, BandAid}, HeightCase{4, 260, 0}),
                         [](const auto& info) {
                             return "After" + std::to_string(info.param.tasksDone) + "TasksAtY" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

TEST_F(LegTasks, TheIceRubsInjuryOneAwayAndPraisesOnceAtTwoHundred) {
    openTreatment();
    pickUp(IcePack);
    // Each move takes one step of opacity: 255 - 100 = 155. The praise at 200 is passed on the
    // way, after 55 moves.
    rubOn(scene->injuries[1], 100);
    EXPECT_EQ(scene->injuries[1]->getOpacity(), 155);
    EXPECT_EQ(timesPlayed("good job.mp3"), 1);
    // Let go halfway: the ice goes back and the arrow points at its icon again; the wound keeps
    // the opacity reached.
    lift();
    EXPECT_FALSE(scene->toolInHand);
    EXPECT_EQ(scene->heldTools[kTools[IcePack].held]->getPosition(), kFarAway);
    driver().advance(0.2);
    EXPECT_TRUE(arrowNear(kIceIconArrow));
    EXPECT_EQ(scene->injuries[1]->getOpacity(), 155);

    pickUp(IcePack);
    EXPECT_EQ(timesPlayed("Apply ice in the affected areas.mp3"), 1) << "the instruction plays at the first pick-up only";
    // The rubbing resumes from 155, and 146 more single steps would leave 9, so the task has to
    // finish by then without waiting for zero.
    rubOn(scene->injuries[1], 146);
    EXPECT_TRUE(scene->taskDone[IceTask]);
    // The finished task takes the ice out of the hand while the finger is still down, so the lift
    // that follows has nothing to put back and must not upset the state.
    EXPECT_FALSE(scene->toolInHand);
    EXPECT_EQ(scene->injuries[1]->getPosition(), kFarAway);
    EXPECT_EQ(timesPlayed("good job.mp3"), 1);
    EXPECT_EQ(scene->toolIcons[kTools[IcePack].icon]->getOpacity(), kIconWaiting);
    EXPECT_EQ(scene->toolIcons[kTools[Tweezers].icon]->getOpacity(), kIconDue);
    lift();
    EXPECT_FALSE(scene->toolInHand);
    // The reward burst half a second later, at the healed place.
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), 0);
    // The delay is half a second; the extra 0.05 s keeps the check clear of the frame on which the
    // burst starts.
    driver().advance(0.55);
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), 1);
    EXPECT_EQ(scene->particleLayer->burstPosition, designPoint(kIceBurst));
    EXPECT_NE(driver().findByClass("ParticleSystem"), nullptr);
    EXPECT_TRUE(arrowNear(kTweezersIconArrow));
}

TEST_F(LegTasks, TheCryAndTheRubSoundStartAgainOnlyAfterTheirTimes) {
    openTreatment();
    pickUp(IcePack);
    rubOn(scene->injuries[1], 2);
    // The field works as a flag, not a count: it is 1 while the cry runs and returns to 0 when it
    // may start again.
    EXPECT_EQ(scene->cryPlayed, 1);
    ASSERT_NE(scene->patient->getCurrent(1), nullptr);
    EXPECT_EQ(scene->patient->getCurrent(1)->getAnimationName(), "Cry");
    EXPECT_EQ(timesPlayed("ice rub.mp3"), 1);
    rubOn(scene->injuries[1], 90);  // 1.5 s of rubbing: within both times
    EXPECT_EQ(timesPlayed("ice rub.mp3"), 1);
    // At 60 moves a second, 2 + 90 moves end near 1.53 s and six more near 1.63 s, which crosses
    // the sound's limit but not the cry's.
    rubOn(scene->injuries[1], 6);  // past 1.57 s
    EXPECT_EQ(timesPlayed("ice rub.mp3"), 2);
    EXPECT_EQ(scene->cryPlayed, 1);
    // About 1.63 s have gone by, so 0.8 s more reaches about 2.43 s. No rubbing happens meanwhile,
    // which shows that the flag clears by time alone and that the next move sets it again.
    driver().advance(0.8);  // past 2.3 s
    EXPECT_EQ(scene->cryPlayed, 0);
    rubOn(scene->injuries[1], 1);
    EXPECT_EQ(scene->cryPlayed, 1);
}

TEST_F(LegTasks, TheThornGripWithoutAMoveWaitsAndWithAMovePulls) {
    openTreatment();
    iceDone();
    takeThorn(1);
    // The probe's tag carries the state of the pull: in progress from the moment the thorn is
    // taken, ended only when the pull's animation is over.
    EXPECT_EQ(scene->probe->getTag(), kPullInProgress);
    EXPECT_EQ(tweezers()->getPosition(), designPoint(kThorns[1].takenAt));
    EXPECT_EQ(timesPlayed("ouch!.mp3"), 1);
    driver().advance(0.5);
    EXPECT_FALSE(scene->injuries[3]->isVisible());
    EXPECT_TRUE(scene->upperThornMark->isVisible());
    EXPECT_EQ(tweezers()->getFileName(), "LegV_PlukerCLose.png");

    // A tap on the closed tweezers, lifted without a move: gripped, not pulled.
    const Vec2 grip = at(tweezers());
    tapAt(grip);
    EXPECT_EQ(scene->currentTool, GrippedThorn);
    EXPECT_TRUE(scene->gripArmed);
    EXPECT_TRUE(scene->gripTweezers->isVisible());
    EXPECT_EQ(scene->thornsPulled, 0);
    // The gripping tweezers lie on the box that takes the tap.
    EXPECT_TRUE(tweezers()->getBoundingBox().containsPoint(scene->convertToNodeSpace(at(scene->gripTweezers))));

    // The next tap with a move pulls; later moves of the same touch do nothing more.
    press(grip);
    // The first move spends the armed grip, so the second one finds nothing to pull and the count
    // stays at 1.
    moveTo(grip + Vec2(10, 0));
    moveTo(grip + Vec2(30, 0));
    lift();
    EXPECT_EQ(scene->thornsPulled, 1);
    EXPECT_FALSE(scene->gripArmed);
    driver().advance(2.2);
    EXPECT_EQ(timesPlayed("thorn pick.mp3"), 1);
    EXPECT_EQ(scene->probe->getTag(), kPullEnded);
    EXPECT_FALSE(scene->gripTweezers->isVisible());
    EXPECT_FALSE(scene->upperThornMark->isVisible());
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_TRUE(arrowNear(kTweezersIconArrow));
    // One thorn is only half of the task; the arrow goes back to the tweezers icon for the lower
    // one.
    EXPECT_FALSE(scene->taskDone[ThornTask]);

    takeThorn(2);
    gripAndPull();
    EXPECT_TRUE(scene->taskDone[ThornTask]);
    EXPECT_EQ(scene->toolIcons[kTools[Tissue].icon]->getOpacity(), kIconDue);
    EXPECT_TRUE(arrowNear(kTissueIconArrow));
}

TEST_F(LegTasks, WithTheTweezersOverBothThornsTheUpperIsTaken) {
    openTreatment();
    iceDone();
    pickUp(Tweezers);
    // The midpoint between the thorns is used because the tweezers' box, centred there, touches
    // both. The two assertions prove this before the move, otherwise the choice of the upper thorn
    // would not be tested.
    const Vec2 between = (scene->injuries[3]->getPosition() + scene->injuries[4]->getPosition()) * 0.5f;
    const Size size = tweezers()->getContentSize();
    const Rect box(between - Vec2(size.width, size.height) * 0.5f, size);
    ASSERT_TRUE(box.intersectsRect(scene->injuries[3]->getBoundingBox()));
    ASSERT_TRUE(box.intersectsRect(scene->injuries[4]->getBoundingBox()));
    // The held picture is drawn at an offset from the finger, so the offset is subtracted to bring
    // the picture's centre onto the midpoint.
    moveTo(onScreen(between - kTools[Tweezers].heldOffset));
    EXPECT_EQ(scene->pickedThorn, 1);
    lift();
}

TEST_F(LegTasks, TheTweezersIconRestsFromTheTakeUntilThePullHasEnded) {
    openTreatment();
    iceDone();
    takeThorn(1);
    pickUp(Tweezers);
    EXPECT_FALSE(scene->toolInHand) << "a thorn waits for its pull";
    lift();
    press(at(tweezers()));
    moveTo(finger + Vec2(10, 0));
    lift();
    // The pull is still running after 2.0 s and has ended after a further 0.2 s, so these two
    // waits bracket its end. Changing the pull's length means changing them, and the 2.2 s wait in
    // gripAndPull as well.
    driver().advance(2.0);
    pickUp(Tweezers);
    EXPECT_FALSE(scene->toolInHand) << "the pull still runs";
    lift();
    driver().advance(0.2);
    pickUp(Tweezers);
    EXPECT_TRUE(scene->toolInHand);
    EXPECT_TRUE(tweezers()->isVisible());
    // Taking the first thorn swapped in the closed picture, so a fresh pick-up has to restore the
    // open one.
    EXPECT_EQ(tweezers()->getFileName(), "LegV_UseTool4.png");
    // Let go away from the thorn: hidden, and the arrow back at the tweezers icon.
    lift();
    EXPECT_FALSE(tweezers()->isVisible());
    driver().advance(0.2);
    EXPECT_TRUE(arrowNear(kTweezersIconArrow));
}

TEST_F(LegTasks, TheTissueShowsInjurySevenAndTheAntisepticPraisesOncePerInjury) {
    openTreatment();
    iceDone();
    thornsDone();
    pickUp(Tissue);
    // Injury 7 starts at opacity 0 and gains one step for each move on injury 2, giving 50 here.
    rubOn(scene->injuries[2], 50);
    EXPECT_EQ(scene->injuries[7]->getOpacity(), 50);
    rubOn(scene->injuries[2], 200);
    EXPECT_TRUE(scene->taskDone[TissueTask]);
    // 50 + 200 moves alone would give 250, so finishing the task must bring the injury to full
    // opacity.
    EXPECT_EQ(scene->injuries[7]->getOpacity(), 255);
    EXPECT_EQ(timesPlayed("oh! it hurts.mp3"), 1);
    lift();

    pickUp(Antiseptic);
    rubOn(scene->injuries[5], 250);
    lift();
    // The antiseptic task covers injuries 5 and 7, so healing the first leaves it open and the
    // tool can be taken again.
    EXPECT_FALSE(scene->taskDone[AntisepticTask]);
    EXPECT_EQ(scene->injuries[5]->getOpacity(), 0);
    pickUp(Antiseptic);
    rubOn(scene->injuries[7], 250);
    lift();
    EXPECT_TRUE(scene->taskDone[AntisepticTask]);
    EXPECT_EQ(timesPlayed("Your are doing great.mp3"), 2);
    EXPECT_EQ(scene->toolIcons[kTools[BandAid].icon]->getOpacity(), kIconDue);
    driver().advance(0.2);
    EXPECT_TRUE(arrowNear(kBandAidIconArrow));
}

TEST_F(LegTasks, TheBandAidIsPlacedThenTappedOffOnce) {
    openTreatment();
    iceDone();
    thornsDone();
    tissueDone();
    antisepticDone();
    placeBandAid();
    Sprite* bandAid = scene->heldTools[kTools[BandAid].held];
    EXPECT_EQ(bandAid->getPosition(), designPoint(kBandAidPlaced));
    EXPECT_FALSE(scene->injuries[6]->isVisible());
    EXPECT_EQ(timesPlayed("Ouch! It pains.mp3"), 1);
    pickUp(BandAid);
    EXPECT_FALSE(scene->toolInHand) << "a placed band-aid is not taken again";
    lift();

    tapAt(at(bandAid));
    EXPECT_TRUE(scene->taskDone[BandAidTask]);
    // The task is already done but the release animation still runs, so the band-aid can still be
    // hit. The single release sound below shows that the second tap did not restart it.
    tapAt(at(bandAid));  // a second tap does nothing more
    driver().advance(1.2);
    EXPECT_EQ(timesPlayed("tape release.mp3"), 1);
    EXPECT_FALSE(bandAid->isVisible());
    EXPECT_EQ(bandAid->getFileName(), "LegV_bandage3.png");
    EXPECT_TRUE(arrowNear(kSyringeIconArrow));
    EXPECT_EQ(scene->toolIcons[kTools[Syringe].icon]->getOpacity(), kIconDue);
}

TEST_F(LegTasks, TheSyringeLetGoAwayFromItsPlaceGoesBack) {
    openTreatment();
    // The tasks are played one by one because upToTheSyringe would also place the syringe, and
    // this test needs it still unplaced.
    iceDone();
    thornsDone();
    tissueDone();
    antisepticDone();
    bandAidDone();
    pickUp(Syringe);
    moveTo(onScreen(Vec2(700, 600)));
    lift();
    EXPECT_FALSE(scene->syringePlaced);
    EXPECT_EQ(scene->heldTools[kTools[Syringe].held]->getPosition(), kFarAway);
    // The probe must leave together with the picture, as it is the probe that is tested against
    // the injection place.
    EXPECT_EQ(scene->probe->getPosition(), kFarAway);
    // A failed try does not use up the syringe: it can be taken again, and once placed it rests at
    // its fixed position rather than where the finger left it.
    placeSyringe();
    EXPECT_EQ(scene->heldTools[kTools[Syringe].held]->getPosition(), designPoint(kSyringePlaced));
}

}  // namespace
