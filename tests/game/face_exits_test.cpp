// The face-wound scene's ways out: the home button (0.6 s later, a 1.5 s black fade), the back
// key (a 0.25 s white fade, or closing the open checklist), one replacement however often the
// child asks while the scene is leaving, and the finale up to the overlay.
#include "face_fixture.h"

#include "scene/MenuItemImage.h"

using namespace engine;

namespace face_test {
namespace {

enum class Exit { Home, Back };
enum class List { Closed, Opening, Open };

struct ExitCase {
    const char* name;
    Exit first;   // the press that comes first in the frame
    List list;
    bool listClosesFirst;  // the frame's back keys only close the open list
};

class FaceExits : public FaceTest, public ::testing::WithParamInterface<ExitCase> {};

// The first press and the others come inside one frame: the back key twice and the home button.
// The home button's change waits 0.6 s, so a back key in its frame is the way out that is taken.
TEST_P(FaceExits, EveryPressInOneFrameLeavesOnceThroughTheBackKeysWhiteFade) {
    const ExitCase& c = GetParam();
    openReadyScene();
    const Vec2 home = centre(scene->homeButton);  // the scene may be gone below
    if (c.list != List::Closed) {
        tapOn(scene->checkListThumb);
        if (c.list == List::Open) driver().advance(0.6);
    }
    const std::size_t views = screens().size();
    auto allAtOnce = [&] {
        if (c.first == Exit::Home) queueTap(home);
        queueBack();
        queueBack();
        if (c.first == Exit::Back) queueTap(home);
        driver().frames(1);
    };
    allAtOnce();
    if (c.listClosesFirst) {
        // The open list closes at once instead, without a sound; the next frame's presses leave.
        EXPECT_TRUE(replacements.empty());
        driver().frames(1);
        EXPECT_FLOAT_EQ(scene->checkListLayer->getScale(), 0);
        allAtOnce();
    }
    driver().advance(1.0);  // past the home button's 0.6 s, and the fade

    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_EQ(replacements[0].target, "Level_Screen");
    EXPECT_FLOAT_EQ(replacements[0].seconds, 0.25f);
    EXPECT_EQ(replacements[0].colour.r, 255);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    const std::vector<std::string> all = screens();
    const std::vector<std::string> sent(all.begin() + static_cast<long>(views), all.end());
    EXPECT_EQ(sent, std::vector<std::string>{"Moonclinic : Level_Screen"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaceExits,
    ::testing::Values(ExitCase{"HomeWithTheListClosed", Exit::Home, List::Closed, false},
                      // The open list blocks the home button.
                      ExitCase{"HomeWithTheListOpen", Exit::Home, List::Open, true},
                      ExitCase{"BackWithTheListClosed", Exit::Back, List::Closed, false},
                      ExitCase{"BackWhileTheListOpens", Exit::Back, List::Opening, false},
                      ExitCase{"BackWithTheListOpen", Exit::Back, List::Open, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceTest, NothingOfTheSceneSoundsAfterTheHomeButtonsChange) {
    // The patient's sad voice is due 3.0 s in, inside the fade of a home tap at 1.2 s.
    openScene();
    driver().advance(1.2);
    tapOn(scene->homeButton);
    driver().advance(0.6);
    ASSERT_EQ(replacements.size(), 1u);
    driver().advance(3.0);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    EXPECT_EQ(playedSince(replacements[0].at), std::vector<std::string>{});
    EXPECT_EQ(timesPlayed("Hand_surgery_sad.mp3"), 0);
}

TEST_F(FaceTest, BackKeyClosesTheOpenListAtOnceAndFreesTheHomeButton) {
    openReadyScene();
    tapOn(scene->checkListThumb);
    driver().advance(0.6);
    ASSERT_FLOAT_EQ(scene->checkListLayer->getScale(), 1.0f);
    const int taps = timesPlayed("Tap Button.mp3");
    driver().back();
    EXPECT_FLOAT_EQ(scene->checkListLayer->getScale(), 0);
    EXPECT_FALSE(scene->isChecklistOpen);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), taps);
    EXPECT_TRUE(replacements.empty());
    tapOn(scene->homeButton);  // no 0.5 s lock, unlike the close button
    driver().advance(0.7);
    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_FLOAT_EQ(replacements[0].seconds, 1.5f);
}

TEST_F(FaceTest, NeitherTouchNorBackKeyActsInTheFirstSecond) {
    openScene();
    driver().advance(0.5);
    tapOn(scene->homeButton);
    tapOn(scene->panelTool[0]);
    driver().back();
    driver().advance(1.0);
    EXPECT_TRUE(replacements.empty());
    EXPECT_EQ(scene->whichToolSelected, 0);
    EXPECT_EQ(timesPlayed("Tap Button.mp3") + timesPlayed("Other button.mp3"), 0);
    driver().back();  // live from 1.0 s
    EXPECT_EQ(replacements.size(), 1u);
}

TEST_F(FaceTest, ASecondHomeTapPulsesAgainButKeepsTheFirstOnesTime) {
    openReadyScene();
    tapOn(scene->homeButton);
    driver().advance(0.3);
    tapOn(scene->homeButton);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 2);
    driver().advance(0.3);  // past 0.6 s after the first tap, short of 0.6 s after the second
    EXPECT_EQ(replacements.size(), 1u);
}

TEST_F(FaceTest, AHomeButtonHiddenByALostReleaseComesBackAndAnswers) {
    openReadyScene();
    pickUp(face::OxygenMask);
    moveTo(onScreen(Vec2(300, 300)));  // dragging hides the home button
    driver().tap(onScreen(scene->checkListClose->getPosition()), 1);  // the close spot locks 0.5 s
    lift();                                                           // lost: the mask goes home
    driver().advance(0.6);
    ASSERT_TRUE(scene->homeButton->isVisible());
    tapOn(scene->homeButton);
    driver().advance(0.7);
    EXPECT_EQ(replacements.size(), 1u);
}

TEST_F(FaceTest, OnceLeftTheSceneHearsNoBackKey) {
    openReadyScene();
    EXPECT_FALSE(scene->keyListener->isEnabled());
    tapOn(scene->homeButton);
    driver().advance(0.6);
    ASSERT_TRUE(scene->isLeaving());
    ASSERT_EQ(replacements.size(), 1u);
    // The back key would close an open list; the scene on its way out does not hear it.
    scene->checkListLayer->setScale(1.0f);
    queueBack();
    driver().frames(1);
    EXPECT_FLOAT_EQ(scene->checkListLayer->getScale(), 1.0f);
    EXPECT_EQ(replacements.size(), 1u);
}

TEST_F(FaceTest, TwoBackPressesInOneFrameAskForOneReplacement) {
    openReadyScene();
    queueBack();
    queueBack();
    driver().frames(1);
    EXPECT_EQ(replacements.size(), 1u);
}

// --- the finale --------------------------------------------------------------------------------

class FaceFinale : public FaceTest {
protected:
    /// Plays every step and places the mask a second time; the clock stands at the placement.
    void placeTheLastMask() {
        openReadyScene();
        playToTheLastMask();
        ASSERT_TRUE(scene->stepDone[face::DropsGiven]);
        placedAt = driver().now();
        placeMask();
        ASSERT_TRUE(scene->stepDone[face::MaskAtTheEnd]);
    }
    /// Seconds since the second placement at which `file` was first played, or -1.
    double playedAt(const std::string& file) const {
        for (const auto& event : AudioEngine::getInstance()->events())
            if (event.kind == AudioEventKind::PlayEffect && event.file == file && event.time >= placedAt)
                return event.time - placedAt;
        return -1;
    }
    double placedAt = 0;
};

TEST_F(FaceFinale, OneMergedPhaseBurstAtFiveSecondsThenTheOverlayAtSeven) {
    placeTheLastMask();
    EXPECT_EQ(scene->toolProbe->getScale(), 0.1f) << "the other tools left the shared probe small";
    const int toolBursts = timesPlayed("Tool Complete 1.mp3");
    driver().advance(7.1);
    EXPECT_NEAR(playedAt("FUll Partical.mp3"), 5.0, 0.05);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 1);
    // Only the thumb's burst at 5.7 s: no tool burst at the face.
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), toolBursts + 1);
    EXPECT_NEAR(playedAt("her face looks beautiful thank you so much for your help.mp3"), 6.0, 0.05);
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(scene->completeScreen->getParent(), scene);
    EXPECT_EQ(scene->completeScreen->getLocalZOrder(), 1000);
    EXPECT_TRUE(scene->isLevelComplete);
}

TEST_F(FaceFinale, TheBackKeyBeforeThePhaseBurstLeavesNoBurstBehind) {
    placeTheLastMask();
    driver().advance(4.9);
    driver().back();
    ASSERT_EQ(replacements.size(), 1u);
    driver().advance(2.0);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    EXPECT_EQ(playedSince(replacements[0].at), std::vector<std::string>{});
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 0);
}

// Every way out with its transition as it is built: kind, length, colour and the wait before it.
TEST_F(FaceFinale, EveryWayOutTakesItsOwnTransition) {
    enum class Way { Home, Back, Menu, Replay };
    struct Case {
        const char* name;
        Way way;
        const char* target;
        float seconds;
        int colour;
        double wait;
    };
    const Case cases[] = {{"home", Way::Home, "Level_Screen", 1.5f, 0, 0.6},
                          {"back", Way::Back, "Level_Screen", 0.25f, 255, 0},
                          {"the overlay's menu", Way::Menu, "Level_Screen", 0.25f, 0, 0},
                          {"the overlay's replay", Way::Replay, "Story_view", 0.25f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        replacements.clear();
        if (c.way == Way::Home || c.way == Way::Back) {
            openReadyScene();
        } else {
            placeTheLastMask();
            driver().advance(7.7);
            ASSERT_NE(scene->completeScreen, nullptr);
        }
        const double pressed = driver().now();
        switch (c.way) {
            case Way::Home: tapOn(scene->homeButton); break;
            case Way::Back: queueBack(); driver().frames(1); break;
            case Way::Menu: tapOn(scene->completeScreen->menuButton); break;
            case Way::Replay: tapOn(scene->completeScreen->replayButton); break;
        }
        driver().advance(0.7);
        ASSERT_EQ(replacements.size(), 1u);
        EXPECT_EQ(replacements[0].target, c.target);
        EXPECT_FLOAT_EQ(replacements[0].seconds, c.seconds);
        EXPECT_EQ(replacements[0].colour.r, c.colour);
        EXPECT_EQ(replacements[0].colour.g, c.colour);
        EXPECT_EQ(replacements[0].colour.b, c.colour);
        // Within a frame of the press's own (a button acts as the finger lifts, a frame later).
        EXPECT_NEAR(replacements[0].at - pressed, c.wait + 1.0 / 60, 1.5 / 60);
    }
}

TEST_F(FaceFinale, TheOverlaysButtonsAndTheBackKeyInOneFrameLeaveOnceForTheFirst) {
    struct Case {
        const char* name;
        bool replay;
        bool backFirst;
    };
    for (const Case& c : {Case{"menu, then back", false, false}, Case{"back, then menu", false, true},
                          Case{"replay, then back", true, false}, Case{"back, then replay", true, true}}) {
        SCOPED_TRACE(c.name);
        replacements.clear();
        placeTheLastMask();
        driver().advance(7.7);
        ASSERT_NE(scene->completeScreen, nullptr);
        const std::size_t views = screens().size();
        const Vec2 button = centre(c.replay ? scene->completeScreen->replayButton : scene->completeScreen->menuButton);
        driver().queueTouch(0, button);
        driver().frames(1);
        // The button acts as the finger lifts: the lift and the back key share one frame.
        if (c.backFirst) queueBack();
        driver().queueTouch(2, button);
        if (!c.backFirst) queueBack();
        driver().frames(1);
        driver().advance(0.5);
        ASSERT_EQ(replacements.size(), 1u);
        const char* target = c.replay && !c.backFirst ? "Story_view" : "Level_Screen";
        EXPECT_EQ(replacements[0].target, target);
        EXPECT_EQ(replacements[0].colour.r, c.backFirst ? 255 : 0);
        EXPECT_EQ(driver().runningSceneClass(), target);
        const std::vector<std::string> all = screens();
        const std::vector<std::string> sent(all.begin() + static_cast<long>(views), all.end());
        EXPECT_EQ(sent, std::vector<std::string>{std::string("Moonclinic : ") + target});
    }
}

TEST_F(FaceFinale, TheFirstTickShowsAfterTheLastMask) {
    placeTheLastMask();
    driver().frames(2);
    for (int i = 0; i < face::kStepCount; ++i) EXPECT_TRUE(scene->checkTick[i]->isVisible()) << "tick " << i;
}

TEST_F(FaceFinale, TouchesDoNothingButTheBackKeyLeaves) {
    placeTheLastMask();
    driver().advance(1.0);
    tapOn(scene->homeButton);
    tapOn(scene->checkListThumb);
    driver().advance(1.0);
    EXPECT_TRUE(replacements.empty());
    EXPECT_FALSE(scene->isChecklistOpen);
    driver().back();
    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_FLOAT_EQ(replacements[0].seconds, 0.25f);
}

}  // namespace
}  // namespace face_test
