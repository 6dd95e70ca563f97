// The hand clinic's ways out: the back key (which leaves the background music playing), the home
// button, and the back key's other duties (closing the checklist, waiting 2 s before it works).
#include "hand_fixture.h"

#include "../support/exit_checks.h"
#include "io/FileUtils.h"
#include "runtime/EventDispatcher.h"

using namespace engine;

namespace hand_test {
namespace {

class HandExits : public HandTest {};

TEST_F(HandExits, BackKeyLeavesTheMusicPlaying) {
    openScene();
    // The title menu starts the music once per run; nothing would start it again.
    AudioEngine::getInstance()->playBackgroundMusic("main music.mp3", true);
    driver().advance(2.1);

    driver().back();
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_FALSE(musicStopped());
    EXPECT_TRUE(AudioEngine::getInstance()->playingEffects().empty());

    driver().advance(0.3);  // the 0.25 s round fade
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    EXPECT_TRUE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(AudioEngine::getInstance()->currentBackgroundMusic(), "main music.mp3");
}

TEST_F(HandExits, BackKeyDoesNothingInTheFirstTwoSecondsNorWhileATreatmentRuns) {
    openScene();
    driver().advance(1.8);
    driver().back();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "MirelHandSurgeryPhase");

    // The drops switch the whole dispatch off, the back key's listener too.
    driver().advance(1.0);
    driver().down(at(scene->dropper));
    driver().move(onScreen(Vec2(612, 680)));
    ASSERT_FALSE(director()->getEventDispatcher()->isEnabled());
    driver().back();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "MirelHandSurgeryPhase");

    driver().advance(2.1);  // the first drop's follow-up switches input on again
    ASSERT_TRUE(director()->getEventDispatcher()->isEnabled());
    driver().back();
    driver().advance(0.3);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(HandExits, BackKeyClosesTheChecklistBeforeAnythingElse) {
    openScenePastTheOpeningVoice();
    driver().tap(at(scene->checklistButton));
    ASSERT_EQ(scene->popupOpen, 1);
    ASSERT_NE(scene->checklistPopup, nullptr);
    const int clicks = timesPlayed("Other button.mp3");

    driver().back();
    EXPECT_EQ(scene->popupOpen, 0);
    EXPECT_EQ(scene->checklistPopup, nullptr);
    EXPECT_EQ(timesPlayed("Other button.mp3"), clicks);  // closed without a click
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "MirelHandSurgeryPhase");
}

TEST_F(HandExits, HomeButtonReplacesTheSceneAtOnceButNotDuringAVoice) {
    openScene();
    driver().advance(1.0);
    driver().tap(at(scene->homeButton));  // the opening voice still holds the lock
    EXPECT_EQ(driver().runningSceneClass(), "MirelHandSurgeryPhase");

    driver().advance(2.1);
    driver().tap(at(scene->homeButton));
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");  // no transition
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
}

TEST_F(HandExits, HomeButtonAnswersWhileTheChecklistIsOpen) {
    openScenePastTheOpeningVoice();
    driver().tap(at(scene->checklistButton));
    ASSERT_EQ(scene->popupOpen, 1);
    driver().tap(at(scene->homeButton));
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

}  // namespace
}  // namespace hand_test

namespace hand_test {
namespace {

// Mended with the one way out: a second finger on the home button, or the home button and the
// back key in one frame, replaced the scene twice (the home button's change is immediate).
class HandSameFrame : public HandTest, public ::testing::WithParamInterface<exit_checks::HomeOrBack> {
protected:
    void queue(bool home, int id) { exit_checks::queueHomeOrBack(driver(), home, at(scene->homeButton), id); }
};

TEST_P(HandSameFrame, OneReplacementAndOnlyTheFirstWaysClick) {
    const exit_checks::HomeOrBack& c = GetParam();
    openScenePastTheOpeningVoice();
    const double t = exit_checks::inOneFrame(driver(), [&] { queue(c.homeFirst, 0); }, [&] { queue(c.homeSecond, 1); });
    driver().advance(1.0);
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"Level_Screen"});
    EXPECT_EQ(exit_checks::screenViews(driver()), std::vector<std::string>{"Moonclinic : Level_Screen"});
    EXPECT_EQ(exit_checks::playedAfterTheStop(t),
              c.homeFirst ? std::vector<std::string>{"Other button.mp3"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ways, HandSameFrame, ::testing::ValuesIn(exit_checks::kHomeOrBackPairs),
                         [](const auto& info) { return std::string(info.param.name); });

// The home button replaces the scene without a transition; the back key fades in white, 0.25 s.
TEST_F(HandSameFrame, EachWayOutBuildsItsChange) {
    openScenePastTheOpeningVoice();
    driver().tap(at(scene->homeButton));
    EXPECT_FALSE(exit_checks::fadeNow().running);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");

    openScenePastTheOpeningVoice();
    driver().back();
    EXPECT_EQ(exit_checks::fadeNow(), exit_checks::white(0.25f));
}

}  // namespace
}  // namespace hand_test
