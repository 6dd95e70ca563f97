// The locked sounds (by the clock) and the scale pulses.
#include "actions/Actions.h"
#include "toolkit/Sounds.h"
#include "toolkit_fixture.h"

using namespace engine;
using toolkit_test::ToolkitTest;

namespace {

// Steps the clock to check when voices and rub sounds are dropped or allowed, and samples node
// scales to check the pulses. The locks and the last sound ids are global and would carry over
// from one test to the next, so the set-up releases both locks and zeroes both ids. Each test then
// gets a new node on a running layer to carry its actions.
class SoundsAndPulses : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        Appriciation_Manage();
        reSetIsRub();
        sndVocal = rubSFX = 0;
        layer = runLayerScene();
        node = Node::create();
        layer->addChild(node);
    }
    Layer* layer = nullptr;
    Node* node = nullptr;
};

TEST_F(SoundsAndPulses, VoiceLockExpiresByTheClockEvenWhenItsNodeStops) {
    playVocal(node, "great.mp3");
    const unsigned first = sndVocal;
    EXPECT_TRUE(audio()->isEffectPlaying(first));
    // The lock must not hang on an action of this node, so the node is stopped and removed while
    // the lock is held. Later calls pass a null node, which is accepted.
    node->stopAllActions();  // used to keep the lock for ever
    layer->removeChild(node);

    runFor(1.0);
    playVocal(nullptr, "excellent.mp3");
    EXPECT_EQ(plays("excellent.mp3"), 0) << "dropped while the lock is held";
    EXPECT_EQ(sndVocal, first);
    EXPECT_TRUE(isVocalLocked());

    // The call dropped at 1 s did not extend the lock, or it would still hold here.
    runFor(1.0);  // 2 s after the first voice
    EXPECT_FALSE(isVocalLocked());
    playVocal(nullptr, "excellent.mp3");
    EXPECT_EQ(plays("excellent.mp3"), 1);
    EXPECT_FALSE(audio()->isEffectPlaying(first)) << "the previous voice is stopped first";
    EXPECT_NE(sndVocal, first);
}

// Starts fall at 0 s and about 0.5 s. The last of the 60 moves comes at roughly 0.98 s, just short
// of a third start.
TEST_F(SoundsAndPulses, RubSoundStartsAtMostEveryHalfSecond) {
    for (int move = 0; move < 60; ++move) {  // a one-second rub, a move every frame
        playRubSFX(node, "rub.mp3");
        frames(1);
    }
    EXPECT_EQ(plays("rub.mp3"), 2);
    EXPECT_EQ(audio()->playingEffects().size(), 1u) << "each start cuts the previous one";
}

TEST_F(SoundsAndPulses, RubLockExpiresByTheClockEvenWhenItsNodeStops) {
    playRubSFX(node, "rub.mp3");
    node->stopAllActions();
    layer->removeChild(node);
    runFor(0.3);
    playRubSFX(nullptr, "rub.mp3");
    EXPECT_EQ(plays("rub.mp3"), 1) << "dropped while the lock is held";
    EXPECT_TRUE(isRubLocked());
    // The lock counts from the first sound. Had the dropped call at 0.3 s renewed it, it would
    // last until 0.8 s.
    runFor(0.25);  // 0.55 s after the first rub sound
    EXPECT_FALSE(isRubLocked());
    playRubSFX(nullptr, "rub.mp3");
    EXPECT_EQ(plays("rub.mp3"), 2);
}

TEST_F(SoundsAndPulses, ReleasingALockByHandFreesItAtOnce) {
    playVocal(node, "great.mp3");
    Appriciation_Manage();
    playVocal(node, "great job.mp3");
    EXPECT_EQ(plays("great job.mp3"), 1);
}

// The endless pulse sets absolute scales: a node at 0.8 swells to 1.1 at half a second and is at
// 1.0 after a full one, not back at 0.8.
TEST_F(SoundsAndPulses, BreathingIgnoresTheNodesOwnScale) {
    node->setScale(0.8f);
    ScaleInOutEffect(node);
    ASSERT_NE(node->getActionByTag(PulseActionTag), nullptr);
    runFor(0.5);
    EXPECT_NEAR(node->getScale(), 1.1f, 0.01f);
    runFor(0.5);
    EXPECT_NEAR(node->getScale(), 1.0f, 0.01f);
}

// The delayed form adds to the node's own scale, so 0.8 by 0.9 becomes 0.9 by 1.0 at the peak. The
// second request leaves a single action running.
TEST_F(SoundsAndPulses, DelayedPulseIsAdditiveAndStartsOnce) {
    node->setScale(0.8f, 0.9f);
    ScaleInOutEffect(node, 1.0f);
    ScaleInOutEffect(node, 1.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFor(0.9);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.8f);
    runFor(0.6);  // 0.5 s into the pulse
    EXPECT_NEAR(node->getScaleX(), 0.9f, 0.01f);
    EXPECT_NEAR(node->getScaleY(), 1.0f, 0.01f);

    Node* breathing = Node::create();
    layer->addChild(breathing);
    ScaleInOutEffect(breathing);
    // A node that already breathes does not gain a second pulse from the delayed form, even with
    // no delay.
    ScaleInOutEffect(breathing, 0.0f);
    EXPECT_EQ(breathing->getNumberOfRunningActions(), 1u);
}

TEST_F(SoundsAndPulses, PressBounceRunsBesideAPulseForThreeTenths) {
    ScaleInOutEffect(node);  // a breathing button, then tapped
    ScaleInOutEffectOnce(node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "the bounce does not wait for the pulse";
    // Halfway through the 0.3 s bounce, where the scale peaks at about 1.1.
    runFor(0.15);
    EXPECT_NEAR(node->getScale(), 1.1f, 0.02f);
    runFor(0.2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "the bounce is over, the pulse goes on";
    EXPECT_NE(node->getActionByTag(PulseActionTag), nullptr);

    Node* alone = Node::create();
    layer->addChild(alone);
    ScaleInOutEffectOnce(alone);
    runFor(0.35);
    EXPECT_EQ(alone->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(alone->getScale(), 1.0f, 0.001f);
}

TEST_F(SoundsAndPulses, ThePacksStandInSoundsKeepTheirShortLengths) {
    // The lengths come from the pack's own files, so its directory must be searchable before the
    // first lookup.
    engine::FileUtils::getInstance()->addSearchPath(MOONCLINIC_PACK_DIR);
    // Four MP3 frames of 1152 samples at 44.1 kHz last about 0.104 s, so the 0.2 s run below is
    // enough to end the clip.
    EXPECT_NEAR(audio()->clipLength("Tap Button.mp3"), 4 * 1152 / 44100.0, 1e-3);
    EXPECT_NEAR(audio()->clipLength("water pour.wav"), 0.1, 1e-3);
    const unsigned tap = audio()->playEffect("Tap Button.mp3");
    runFor(0.2);
    EXPECT_FALSE(audio()->isEffectPlaying(tap)) << "a one-shot ends when its length has run";
}

// Neither call holds the other back: two in the same instant give two plays.
TEST_F(SoundsAndPulses, EntryAndExitShareTheirSound) {
    ToolEntry();
    ToolExit();
    EXPECT_EQ(plays("object entry.mp3"), 2);
}

}  // namespace
