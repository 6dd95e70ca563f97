// The throat clinic's ways out: each alone and each pair inside one frame (one replacement, by the
// first, with its own fade), and nothing of the scene starting once its way out is taken.
#include "exit_watch.h"
#include "scene/MenuItemImage.h"
#include "throat_fixture.h"

using namespace engine;
using namespace throat;

namespace {

using exit_watch::ExitCase;
using exit_watch::Way;
using exit_watch::onOverlay;

const ExitCase kExitCases[] = {
    {"Home", Way::Home, Way::None, {"Level_Screen", 0.5f, false, 0.5, true}},
    {"Back", Way::Back, Way::None, {"Level_Screen", 0.25f, true, 0, false}},
    {"Menu", Way::Menu, Way::None, {"Level_Screen", 0.25f, false, 0, true}},
    {"Replay", Way::Replay, Way::None, {"Story_view", 0.25f, false, 0, true}},
    {"HomeThenBack", Way::Home, Way::Back, {"Level_Screen", 0.5f, false, 0.5, true}},
    {"BackThenHome", Way::Back, Way::Home, {"Level_Screen", 0.25f, true, 0, false}},
    {"HomeWithTwoFingers", Way::Home, Way::SecondFingerOnHome, {"Level_Screen", 0.5f, false, 0.5, true}},
    {"MenuThenBack", Way::Menu, Way::Back, {"Level_Screen", 0.25f, false, 0, true}},
    {"BackThenMenu", Way::Back, Way::Menu, {"Level_Screen", 0.25f, true, 0, false}},
    {"ReplayThenBack", Way::Replay, Way::Back, {"Story_view", 0.25f, false, 0, true}},
    {"BackThenReplay", Way::Back, Way::Replay, {"Level_Screen", 0.25f, true, 0, false}},
};

class ThroatExits : public throat_test::ThroatTest, public ::testing::WithParamInterface<ExitCase> {
protected:
    /// The level played to its overlay, the last zoom view closed so that the back key leaves.
    void toTheOverlay() {
        openPlayField();
        allToolsBut(0);
        driver().advance(1.5);
        ASSERT_TRUE(overlayShown());
        driver().back();  // closes the zoom view the gel left open
        driver().advance(1.1);
        ASSERT_EQ(scene->zoomOpen, 0);
    }
    exit_watch::Buttons buttons() const {
        CompleteScreen* overlay = scene->completeScreen;
        if (!overlay) return {centre(scene->homeButton), {}, {}};
        return {centre(scene->homeButton), centre(overlay->menuButton), centre(overlay->replayButton)};
    }
};

TEST_P(ThroatExits, OneReplacementByTheFirstWayOutWithItsOwnFade) {
    const ExitCase& c = GetParam();
    if (onOverlay(c.first) || onOverlay(c.second)) {
        toTheOverlay();
    } else {
        openPlayField();
        driver().advance(0.5);
    }
    if (HasFatalFailure()) return;
    exit_watch::pressInOneFrame(driver(), c, buttons());
    exit_watch::expectOneExit(driver(), "Throat_doctor_view", c.want);
}

INSTANTIATE_TEST_SUITE_P(Ways, ThroatExits, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// Work the scene had pending when its way out was taken: none of it may start afterwards.
class ThroatLeaving : public throat_test::ThroatTest {
protected:
    /// The home button; every effect started from then on, and where the scene went.
    exit_watch::ExitSeen leaveByHome() {
        driver().queueTouch(0, centre(scene->homeButton));
        return exit_watch::watch(driver(), 6.0);
    }
};

TEST_F(ThroatLeaving, TheBackKeyBeforeTheOpeningVoiceSilencesIt) {
    openScene();
    driver().advance(3.8);
    exit_watch::expectSilentBackKey(driver(), 6.0, "\"Open the mouth .mp3\"");
}

TEST_F(ThroatLeaving, TheBackKeyBeforeThePlayFieldKeepsTheGirlSilent) {
    openScene();
    driver().advance(1.1);
    driver().tap(centre(scene->startButton));
    driver().advance(0.9);
    ASSERT_EQ(scene->playAreaReady, 0);
    exit_watch::expectSilentBackKey(driver(), 6.0, "\"ouch! .mp3\"");
}

TEST_F(ThroatLeaving, LeavingAfterTheGelsLastStrokeBringsNoPraiseAndNoBurst) {
    openPlayField();
    allToolsBut(Gel);
    for (int g = 1; g < kZoomSpotCount; ++g) gelOn(g);
    lampOn(scene->gelSpots[kZoomSpotCount]);
    pickUp(Gel);
    probeOn(scene->gelSpots[kZoomSpotCount]);
    ASSERT_EQ(scene->gelSpots[kZoomSpotCount]->getOpacity(), kSpent);  // the last stroke, not yet counted
    ASSERT_EQ(scene->toolDone[Gel], 0);
    driver().advance(0.1);
    lift();
    driver().back();  // the zoom view closes first
    ASSERT_EQ(scene->zoomOpen, 0);
    driver().advance(0.6);  // the praise is due 1.0 s after the stroke, inside the fade
    ASSERT_EQ(scene->toolDone[Gel], 0);
    exit_watch::expectSilentBackKey(driver(), 6.0, "praise or the burst");
    EXPECT_TRUE(audio()->playingEffects().empty());
}

TEST_F(ThroatLeaving, TheHomeButtonLetsTheVoiceRunOnButStartsNothingMore) {
    openScene();
    driver().advance(4.1);  // "Open the mouth .mp3" plays
    driver().tap(centre(scene->startButton));
    driver().advance(1.1);
    ASSERT_EQ(scene->playAreaReady, 1);
    audio()->setClipLength(kVoices[CottonBud], 10.0);
    pickUp(CottonBud);
    lift();
    ASSERT_TRUE(playing(kVoices[CottonBud]));
    driver().advance(1.1);
    const auto seen = leaveByHome();
    EXPECT_EQ(seen.target, "Level_Screen");
    EXPECT_EQ(seen.sounds, std::vector<std::string>{"Tap Button.mp3"});
    EXPECT_TRUE(playing(kVoices[CottonBud])) << "the home button stops no sound";
}

}  // namespace
