// The hand clinic's voice lock: a running action on the background means a voice is playing, so
// new touches are ignored and instruction voices and praise are skipped; each instruction voice
// is heard at most once.
#include "hand_fixture.h"

using namespace engine;

namespace hand_test {
namespace {

class HandVoiceLock : public HandTest {};

TEST_F(HandVoiceLock, TheOpeningVoiceIgnoresTouchesButTheirEndStillRuns) {
    openScene();
    EXPECT_EQ(timesPlayed("Her hand is badly injured Let's give her treatment to heel it.mp3"), 1);
    driver().advance(1.0);

    driver().down(at(scene->towel));
    EXPECT_EQ(scene->towelSelected, 0);
    EXPECT_TRUE(scene->homeButton->isVisible());  // the touch did not reach the routing
    EXPECT_EQ(timesPlayed("Other button.mp3"), 0);
    driver().move(onScreen(scene->napkinWound->getPosition() + Vec2(0, -80)));
    EXPECT_EQ(scene->napkinWound->getOpacity(), 255);

    scene->hintLayer->setVisible(true);
    driver().up(onScreen(scene->napkinWound->getPosition() + Vec2(0, -80)));
    EXPECT_FALSE(scene->hintLayer->isVisible());
    EXPECT_EQ(scene->towel->getPosition(), Vec2(700, 120));

    driver().advance(2.1);  // 3 s after the scene started: the lock is off
    driver().tap(at(scene->towel));
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
}

TEST_F(HandVoiceLock, EachInstructionVoiceIsHeardOnce) {
    openScenePastTheOpeningVoice();
    const std::string voice = "Use the tissue to clean the leftover wound.mp3";

    driver().down(at(scene->towel));
    EXPECT_EQ(scene->towelSelected, 1);
    EXPECT_EQ(timesPlayed(voice), 1);
    EXPECT_EQ(scene->towel->getTag(), 101);
    EXPECT_TRUE(scene->background->getNumberOfRunningActions() > 0);  // 1 s lock
    driver().up(at(scene->towel));

    driver().advance(1.1);
    EXPECT_EQ(scene->background->getNumberOfRunningActions(), 0u);
    driver().tap(at(scene->towel));
    EXPECT_EQ(timesPlayed(voice), 1);
    EXPECT_EQ(timesPlayed("Other button.mp3"), 2);  // picked up both times
}

TEST_F(HandVoiceLock, ATapDuringAnInstructionVoiceIsIgnored) {
    openScenePastTheOpeningVoice();
    driver().tap(at(scene->dropper));
    EXPECT_EQ(timesPlayed("Drop antiseptic liquid on her wounded fingers.mp3"), 1);

    driver().advance(0.5);
    driver().down(at(scene->iceBowl));
    EXPECT_EQ(scene->iceSelected, 0);
    EXPECT_EQ(timesPlayed("Apply the ice .mp3"), 0);
    EXPECT_NE(scene->iceBowl->getTag(), 101);
    driver().up(at(scene->iceBowl));
}

TEST_F(HandVoiceLock, PraiseIsSkippedWhileAVoicePlaysButTheTreatmentCounts) {
    openScenePastTheOpeningVoice();
    // Rubbing the wound away right after the pick-up: its follow-up comes inside the 1 s lock
    // of the towel's instruction voice.
    const Vec2 overWound = onScreen(scene->napkinWound->getPosition() + Vec2(0, -80));
    driver().down(at(scene->towel));
    driver().move(overWound);
    driver().rub(overWound, 4, 22, -1, 0, false);
    EXPECT_EQ(scene->napkinWound->getOpacity(), 25);  // 23 rubs of 10 from 255
    EXPECT_NE(scene->napkinWound->getTag(), 999);
    driver().move(overWound);  // the 24th rub wipes it away
    EXPECT_EQ(scene->napkinWound->getTag(), 999);
    driver().advance(0.55);
    driver().up(overWound);

    EXPECT_EQ(scene->napkinUsed, 1);
    EXPECT_EQ(timesPlayed("wow.. it's getting cured.mp3"), 0);
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), 1);
}

TEST_F(HandVoiceLock, TheWinHoldsTheLockUntilTheOverlayComes) {
    openScenePastTheOpeningVoice();
    scene->DropsUsed = 2;
    scene->napkinUsed = 1;
    scene->bandage->setTag(100);
    scene->thorn->setTag(100);
    scene->iceUsed = 6;

    driver().tap(onScreen(Vec2(450, 600)));  // any touch end completes the level
    EXPECT_EQ(scene->patient->getTag(), 999);
    EXPECT_EQ(timesPlayed("Very good.. The job is done.mp3"), 1);

    driver().advance(2.5);
    driver().tap(at(scene->towel));  // still locked: the overlay is on its way
    EXPECT_EQ(timesPlayed("Other button.mp3"), 0);
    EXPECT_EQ(driver().findByClass("CompleteScreen"), nullptr);

    driver().advance(0.6);
    ASSERT_NE(driver().findByClass("CompleteScreen"), nullptr);
    EXPECT_EQ(compObj_3->getParent(), scene);
    EXPECT_EQ(compObj_3->getLocalZOrder(), 100);
}

}  // namespace
}  // namespace hand_test
