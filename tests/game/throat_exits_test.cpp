// The throat clinic's ways out: each alone and each pair inside one frame (one replacement, by the
// first, with its own fade), and nothing of the scene starting once its way out is taken.
#include "exit_watch.h"
#include "scene/MenuItemImage.h"
#include "throat_fixture.h"

using namespace engine;
using namespace throat;

namespace {

enum class Way { None, Home, Back, Menu, Replay, SecondFingerOnHome };

struct ExitCase {
    const char* name;
    Way first;
    Way second;  // inside the same frame as the first
    const char* target;
    float seconds;
    bool white;
    double delay;  // from the request to the fade
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

const ExitCase kExitCases[] = {
    {"Home", Way::Home, Way::None, "Level_Screen", 0.5f, false, 0.5},
    {"Back", Way::Back, Way::None, "Level_Screen", 0.25f, true, 0},
    {"Menu", Way::Menu, Way::None, "Level_Screen", 0.25f, false, 0},
    {"Replay", Way::Replay, Way::None, "Story_view", 0.25f, false, 0},
    {"HomeThenBack", Way::Home, Way::Back, "Level_Screen", 0.5f, false, 0.5},
    {"BackThenHome", Way::Back, Way::Home, "Level_Screen", 0.25f, true, 0},
    {"HomeWithTwoFingers", Way::Home, Way::SecondFingerOnHome, "Level_Screen", 0.5f, false, 0.5},
    {"MenuThenBack", Way::Menu, Way::Back, "Level_Screen", 0.25f, false, 0},
    {"BackThenMenu", Way::Back, Way::Menu, "Level_Screen", 0.25f, true, 0},
    {"ReplayThenBack", Way::Replay, Way::Back, "Story_view", 0.25f, false, 0},
    {"BackThenReplay", Way::Back, Way::Replay, "Level_Screen", 0.25f, true, 0},
};

bool onOverlay(Way way) { return way == Way::Menu || way == Way::Replay; }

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
    Vec2 button(Way way) const {
        return centre(way == Way::Menu ? static_cast<Node*>(scene->completeScreen->menuButton)
                                       : static_cast<Node*>(scene->completeScreen->replayButton));
    }
    /// Queues `way` for the next frame; an overlay button's finger went down a frame before.
    void queue(Way way) {
        switch (way) {
            case Way::None: break;
            case Way::Home: driver().queueTouch(0, centre(scene->homeButton), 0); break;
            case Way::SecondFingerOnHome: driver().queueTouch(0, centre(scene->homeButton), 1); break;
            case Way::Back:
                driver().key(EventKeyboard::KeyCode::KEY_BACK, true);
                driver().key(EventKeyboard::KeyCode::KEY_BACK, false);
                break;
            case Way::Menu:
            case Way::Replay: driver().queueTouch(2, button(way), 2); break;
        }
    }
    int entries() {
        int n = 0;
        for (const auto& entry : driver().sceneEntries()) n += entry != "Throat_doctor_view";
        return n;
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
    for (Way way : {c.first, c.second})
        if (onOverlay(way)) {
            driver().queueTouch(0, button(way), 2);
            driver().frames(1);
        }
    driver().clearTrace();
    host()->clearCalls();
    queue(c.first);
    queue(c.second);
    driver().frames(1);

    const exit_watch::ExitSeen seen = exit_watch::watch(driver(), 2.0);
    EXPECT_EQ(seen.target, c.target);
    EXPECT_FLOAT_EQ(seen.seconds, c.seconds);
    EXPECT_EQ(seen.colour.r, c.white ? 255 : 0);
    EXPECT_EQ(seen.colour.b, c.white ? 255 : 0);
    EXPECT_NEAR(seen.after, c.delay, 0.05);
    EXPECT_EQ(entries(), 1) << "the scene was replaced more than once";
    EXPECT_EQ(argsOf("sendScreen"), std::vector<std::string>{std::string("Moonclinic : ") + c.target});
    // The home button and the overlay's buttons click once; the back key is silent.
    int clicks = 0;
    for (const auto& file : seen.sounds) clicks += file == "Tap Button.mp3";
    EXPECT_EQ(clicks, c.first == Way::Back ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ThroatExits, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

// Work the scene had pending when its way out was taken: none of it may start afterwards.
class ThroatLeaving : public throat_test::ThroatTest {
protected:
    /// Every effect started from the way out on, and where the scene went.
    exit_watch::ExitSeen leaveAndWatch(bool byHome = false) {
        if (byHome) {
            driver().queueTouch(0, centre(scene->homeButton));
        } else {
            driver().key(EventKeyboard::KeyCode::KEY_BACK, true);
            driver().key(EventKeyboard::KeyCode::KEY_BACK, false);
        }
        return exit_watch::watch(driver(), 6.0);
    }
};

TEST_F(ThroatLeaving, TheBackKeyBeforeTheOpeningVoiceSilencesIt) {
    openScene();
    driver().advance(3.8);
    const auto seen = leaveAndWatch();
    EXPECT_EQ(seen.target, "Level_Screen");
    EXPECT_EQ(seen.sounds, std::vector<std::string>{}) << "\"Open the mouth .mp3\" came over the level select";
}

TEST_F(ThroatLeaving, TheBackKeyBeforeThePlayFieldKeepsTheGirlSilent) {
    openScene();
    driver().advance(1.1);
    driver().tap(centre(scene->startButton));
    driver().advance(0.9);
    ASSERT_EQ(scene->playAreaReady, 0);
    const auto seen = leaveAndWatch();
    EXPECT_EQ(seen.target, "Level_Screen");
    EXPECT_EQ(seen.sounds, std::vector<std::string>{}) << "\"ouch! .mp3\" after the way out";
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
    const auto seen = leaveAndWatch();
    EXPECT_EQ(seen.target, "Level_Screen");
    EXPECT_EQ(seen.sounds, std::vector<std::string>{}) << "praise or the burst after the way out";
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
    const auto seen = leaveAndWatch(true);
    EXPECT_EQ(seen.target, "Level_Screen");
    EXPECT_EQ(seen.sounds, std::vector<std::string>{"Tap Button.mp3"});
    EXPECT_TRUE(playing(kVoices[CottonBud])) << "the home button stops no sound";
}

}  // namespace
