// The leg clinic's set-up and briefcase intro: what the scene builds, its input lock and the
// briefcase tap that opens the treatment view.
#include "host/InProcessHost.h"
#include "leg_fixture.h"
#include "toolkit/SkeletonDataCache.h"

using namespace engine;
using namespace leg;

namespace {

class LegIntro : public leg_test::LegTest {};

TEST_F(LegIntro, TheSceneSetsTheLevelSendsItsScreenAndSqueezesItsLayer) {
    openScene();
    EXPECT_EQ(which_level, 3);
    const auto screens = game_support::hostArgsOf("sendScreen");
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), "Moonclinic : Leg_ModelView");
    EXPECT_FLOAT_EQ(scene->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(scene->introBackground->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(scene->curtain->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(scene->curtain->getScaleY(), 0.0f);
    EXPECT_EQ(scene->checklistLayer->getTag(), kChecklistClosedTag);
    EXPECT_FLOAT_EQ(scene->checklistLayer->getScale(), 0.0f);
    // One patient skeleton read, shared by the intro and the treatment view.
    EXPECT_EQ(scene->patient->getSkeletonDataHandle(), scene->introPatient->getSkeletonDataHandle());
    EXPECT_EQ(scene->toolIcons[kTools[IcePack].icon]->getOpacity(), kIconDue);
    for (int icon : {1, 2, 3, 4, 6}) EXPECT_EQ(scene->toolIcons[icon]->getOpacity(), kIconWaiting) << icon;
    EXPECT_TRUE(scene->injuries[4]->isFlippedX());
    EXPECT_EQ(scene->injuries[7]->getOpacity(), 0);
}

TEST_F(LegIntro, TheOpeningVoiceStartsAfterOneSecond) {
    openScene();
    const std::string voice = "Oh No! She got so many injuries in her leg,It's always good to help someone.mp3";
    AudioEngine::getInstance()->setClipLength(voice, 30);  // a real voice; the stand-in ends after 0.1 s
    driver().advance(0.9);
    EXPECT_EQ(timesPlayed(voice), 0);
    driver().advance(0.2);
    EXPECT_EQ(timesPlayed(voice), 1);

    // It is not the instruction voices' line: the first of them leaves it playing.
    AudioEngine* audio = AudioEngine::getInstance();
    unsigned id = 0;
    for (unsigned playing : audio->playingEffects())
        if (audio->effect(playing)->file == voice) id = playing;
    ASSERT_NE(id, 0u);
    driver().advance(5.3);
    driver().tap(at(scene->briefcase));
    pickUp(IcePack);
    EXPECT_EQ(timesPlayed("Apply ice in the affected areas.mp3"), 1);
    EXPECT_TRUE(audio->isEffectPlaying(id));
}

// The intro locks every touch for 6.2 s; the back key comes to life after 1.0 s, lock or not.
struct LockCase {
    const char* name;
    bool backKey;    // the back key, else a tap on the briefcase
    double at;       // seconds after the scene opened
    bool acts;
};

class LegLock : public leg_test::LegTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LegLock, TheBriefcaseAndTheBackKeyWaitForTheirTime) {
    const LockCase& c = GetParam();
    openScene();
    driver().advance(c.at);
    if (c.backKey) {
        driver().back();
        driver().advance(0.6);
        EXPECT_EQ(driver().runningSceneClass() == "Level_Screen", c.acts) << driver().runningSceneClass();
    } else {
        driver().tap(at(scene->briefcase));
        EXPECT_EQ(scene->introDone, c.acts);
        EXPECT_EQ(scene->introLayer->isVisible(), !c.acts);
        EXPECT_EQ(scene->briefcase->getNumberOfRunningActions() == 0, c.acts) << "the pulse stops with the tap";
        driver().advance(0.2);
        // The arrow leaves the briefcase for the ice icon.
        EXPECT_EQ(arrowNear(kIceIconArrow), c.acts) << arrowPosition().x << "," << arrowPosition().y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Times, LegLock,
    ::testing::Values(LockCase{"BriefcaseAt6s", false, 6.0, false}, LockCase{"BriefcaseAt6_3s", false, 6.3, true},
                      LockCase{"BackKeyAt0_9s", true, 0.9, false}, LockCase{"BackKeyAt1_1s", true, 1.1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LegIntro, AfterTheLockTheCheckListOpensThroughTheIntroPicture) {
    openScene();
    driver().tap(at(scene->checklistButton));  // during the lock: nothing
    EXPECT_EQ(scene->checklistLayer->getTag(), kChecklistClosedTag);
    driver().advance(6.3);
    driver().tap(at(scene->checklistButton));
    EXPECT_EQ(scene->checklistLayer->getTag(), kChecklistOpenTag);
    EXPECT_FALSE(scene->introDone);
    driver().advance(0.6);
    EXPECT_FLOAT_EQ(scene->checklistLayer->getScale(), 1.0f);
}

TEST_F(LegIntro, TheIntroPatientBlinksEveryThreeSecondsAndTheBriefcasePulses) {
    openScene();
    driver().advance(0.1);
    TrackEntry* entry = scene->introPatient->getCurrent(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "Idle_EB");
    driver().advance(2.0);
    ASSERT_NE(scene->introPatient->getCurrent(1), nullptr);
    EXPECT_EQ(scene->introPatient->getCurrent(1)->getAnimationName(), "Idle");
    driver().advance(1.0);
    EXPECT_EQ(scene->introPatient->getCurrent(1)->getAnimationName(), "Idle_EB");
    EXPECT_GT(scene->briefcase->getNumberOfRunningActions(), 0u);
}

}  // namespace
