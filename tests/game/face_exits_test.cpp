// The face-wound scene's ways out: the home button (0.6 s later, a 1.5 s black fade), the back
// key (a 0.25 s white fade, or closing the open checklist), one replacement however often the
// child asks while the scene is leaving, and the finale up to the overlay.
#include "face_fixture.h"

#include "runtime/EventKeyboard.h"
#include "scene/MenuItemImage.h"

using namespace engine;

namespace face_test {
namespace {

enum class Exit { Home, Back };
enum class List { Closed, Opening, Open };

struct ExitCase {
    const char* name;
    Exit exit;
    List list;
    const char* target;  // "" when the scene stays
    float seconds;
    bool white;
};

class FaceExits : public FaceTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FaceExits, OneReplacementWithItsTargetLengthAndColour) {
    const ExitCase& c = GetParam();
    openReadyScene();
    const Vec2 home = centre(scene->homeButton);  // the scene may be gone below
    if (c.list != List::Closed) {
        tapOn(scene->checkListThumb);
        if (c.list == List::Open) driver().advance(0.6);
    }
    if (c.exit == Exit::Home)
        driver().tap(home);
    else
        driver().back();
    driver().advance(0.7);  // the home tap asks 0.6 s later
    // However often the child asks again meanwhile, during the fade too.
    for (int i = 0; i < 3; ++i) {
        driver().back();
        driver().tap(home);
    }
    driver().advance(1.0);

    if (std::string(c.target).empty()) {
        // The open list closes at once instead, without a sound, and the next back leaves.
        ASSERT_FALSE(replacements.empty());
        EXPECT_EQ(replacements.front().seconds, 0.25f) << "the later back key left";
        EXPECT_EQ(replacements.size(), 1u);
        return;
    }
    ASSERT_EQ(replacements.size(), 1u);
    EXPECT_EQ(replacements[0].target, c.target);
    EXPECT_FLOAT_EQ(replacements[0].seconds, c.seconds);
    const Color4B colour = replacements[0].colour;
    EXPECT_EQ(colour.r, c.white ? 255 : 0);
    EXPECT_EQ(colour.g, c.white ? 255 : 0);
    EXPECT_EQ(colour.b, c.white ? 255 : 0);
    driver().advance(c.seconds);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaceExits,
    ::testing::Values(ExitCase{"HomeWithTheListClosed", Exit::Home, List::Closed, "Level_Screen", 1.5f, false},
                      // The open list blocks the home button; only the back keys after it act.
                      ExitCase{"HomeWithTheListOpen", Exit::Home, List::Open, "", 0, false},
                      ExitCase{"BackWithTheListClosed", Exit::Back, List::Closed, "Level_Screen", 0.25f, true},
                      ExitCase{"BackWhileTheListOpens", Exit::Back, List::Opening, "Level_Screen", 0.25f, true},
                      ExitCase{"BackWithTheListOpen", Exit::Back, List::Open, "", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(FaceTest, AHomeButtonHiddenByALostReleaseStillAnswers) {
    openReadyScene();
    pickUp(face::OxygenMask);
    moveTo(onScreen(Vec2(300, 300)));  // dragging hides the home button
    driver().tap(onScreen(scene->checkListClose->getPosition()), 1);  // the close spot locks 0.5 s
    lift();                                                           // lost
    driver().advance(0.6);
    ASSERT_FALSE(scene->homeButton->isVisible());
    tapOn(scene->homeButton);
    driver().advance(0.7);
    EXPECT_EQ(replacements.size(), 1u);
}

TEST_F(FaceTest, LeavingSwitchesOffTheBackKeyListenerThatIsLive) {
    openReadyScene();
    ASSERT_NE(scene->liveKeyListener, nullptr);
    ASSERT_TRUE(scene->liveKeyListener->isEnabled());
    EXPECT_FALSE(scene->keyListener->isEnabled());
    tapOn(scene->homeButton);
    driver().advance(0.65);
    EXPECT_FALSE(scene->liveKeyListener->isEnabled());
    EXPECT_TRUE(scene->isLeaving);
}

TEST_F(FaceTest, TwoBackPressesInOneFrameAskForOneReplacement) {
    openReadyScene();
    for (int i = 0; i < 2; ++i) {
        driver().key(EventKeyboard::KeyCode::KEY_BACK, true);
        driver().key(EventKeyboard::KeyCode::KEY_BACK, false);
    }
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

TEST_F(FaceFinale, TheOverlaysButtonAndTheBackKeyInOneFrameAskForOneReplacement) {
    for (bool backFirst : {false, true}) {
        SCOPED_TRACE(backFirst ? "back key first" : "button first");
        replacements.clear();
        placeTheLastMask();
        driver().advance(7.7);
        ASSERT_NE(scene->completeScreen, nullptr);
        const Vec2 button = centre(scene->completeScreen->menuButton);
        driver().queueTouch(0, button);
        driver().frames(1);
        if (backFirst) driver().key(EventKeyboard::KeyCode::KEY_BACK, false);
        driver().queueTouch(2, button);
        if (!backFirst) driver().key(EventKeyboard::KeyCode::KEY_BACK, false);
        driver().frames(1);
        ASSERT_EQ(replacements.size(), 1u);
        EXPECT_EQ(replacements[0].target, "Level_Screen");
        EXPECT_FLOAT_EQ(replacements[0].seconds, 0.25f);
        EXPECT_EQ(replacements[0].colour.r, backFirst ? 255 : 0);
        driver().advance(0.5);
        EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    }
}

}  // namespace
}  // namespace face_test
