// The stomach surgery's ways out, as a table: each scene of the level, the home button or the
// back key, with its checklist popup open or closed: where the game goes and by which fade.
#include "stomach_fixture.h"

#include "runtime/Director.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace stomach_test {
namespace {

// Checkup and Operation are two stages of one scene class, Stomach_Surgery_View, so the running
// class alone cannot tell them apart. ThirdPhase is a class of its own, reached through a
// different fixture pointer.
enum class Where { Intro, Checkup, Operation, ThirdPhase };
enum class Way { Home, Back };

// For a case that stays, the fade's length and colour are not looked at, so those rows hold zero
// and false.
struct ExitCase {
    const char* name;
    Where where;
    Way way;
    // Must be false for the intro, for which openCase gives no popup and no checklist position.
    bool popupOpen;
    bool leaves;  ///< to the level select; else the scene stays
    float delay;  ///< seconds from the press to the fade
    float fadeSeconds;
    bool white;
};

// The back key leaves at once by a 0.25 s white fade from every scene. The home button waits first
// and fades through black: 0.6 s then 1.5 s in the check-up and the operation, 0.5 s then 0.5 s in
// the third phase. With the popup open neither one leaves.
const ExitCase kExits[] = {
    {"IntroBack", Where::Intro, Way::Back, false, true, 0, 0.25f, true},
    {"CheckupHome", Where::Checkup, Way::Home, false, true, 0.6f, 1.5f, false},
    {"CheckupHomeUnderThePopup", Where::Checkup, Way::Home, true, false, 0, 0, false},
    {"CheckupBack", Where::Checkup, Way::Back, false, true, 0, 0.25f, true},
    {"CheckupBackClosesThePopup", Where::Checkup, Way::Back, true, false, 0, 0, false},
    {"OperationHome", Where::Operation, Way::Home, false, true, 0.6f, 1.5f, false},
    {"OperationHomeUnderThePopup", Where::Operation, Way::Home, true, false, 0, 0, false},
    {"OperationBack", Where::Operation, Way::Back, false, true, 0, 0.25f, true},
    {"OperationBackClosesThePopup", Where::Operation, Way::Back, true, false, 0, 0, false},
    {"ThirdPhaseHome", Where::ThirdPhase, Way::Home, false, true, 0.5f, 0.5f, false},
    {"ThirdPhaseHomeUnderThePopup", Where::ThirdPhase, Way::Home, true, false, 0, 0, false},
    {"ThirdPhaseBack", Where::ThirdPhase, Way::Back, false, true, 0, 0.25f, true},
    {"ThirdPhaseBackClosesThePopup", Where::ThirdPhase, Way::Back, true, false, 0, 0, false},
};

class StomachExits : public StomachTest, public ::testing::WithParamInterface<ExitCase> {
protected:
    /// Opens the case's scene, its back key live; returns its class, its home button and popup.
    std::string openCase(const ExitCase& c, Sprite*& home, Node*& popup, Vec2& checklist) {
        // The intro sets none of the output arguments, so its home button and popup stay null and
        // only the back key with no popup can be tested there. The 1.1 s wait passes the first
        // second, in which the back key is ignored.
        switch (c.where) {
            case Where::Intro:
                openIntro();
                driver().advance(1.1);
                return "StomachView_Story";
            case Where::Checkup:
                openCheckup();
                home = scene->homeButton;
                popup = scene->popupLayer;
                checklist = centre(scene->checklistButton);
                return "Stomach_Surgery_View";
            case Where::Operation:
                // The operation is reached by playing the check-up to its end. The first wait lets
                // the well-done layer open fully before its next button is tapped, and the
                // pointers are read only after the second, once the operation is up.
                checkupUpToTheScan();
                tapOffSwitch();
                driver().advance(2.6);
                tapNext();
                driver().advance(1.6);
                home = scene->homeButton;
                popup = scene->popupLayer;
                checklist = centre(scene->checklistButton);
                return "Stomach_Surgery_View";
            case Where::ThirdPhase:
                openThirdPhase();
                home = phase->homeButton;
                popup = phase->popupLayer;
                checklist = centre(phase->checklistButton);
                return "Third_part_stomach_surgery";
        }
        return "";
    }
};

TEST_P(StomachExits, GoesWhereTheTableSays) {
    const ExitCase& c = GetParam();
    Sprite* home = nullptr;
    Node* popup = nullptr;
    Vec2 checklist;
    const std::string own = openCase(c, home, popup, checklist);
    // A failed ASSERT inside a helper returns from that helper only, so the test must stop here
    // itself before it uses pointers that may be null.
    ASSERT_FALSE(HasFatalFailure());
    if (c.popupOpen) {
        tapAt(checklist);
        driver().advance(0.6);
        ASSERT_EQ(popup->getScale(), 1.0f);
    }

    if (c.way == Way::Home)
        tapAt(centre(home));
    else
        driver().back();
    // The extra frame lets a row with no delay act on the press before the running scene is read.
    driver().advance(c.delay);
    driver().frames(1);

    if (!c.leaves) {
        // The slowest way out takes 0.6 + 1.5 = 2.1 s, so after 2.5 s even a late exit would show
        // as another class.
        driver().advance(2.5);
        EXPECT_EQ(driver().runningSceneClass(), own);
        // The back key closes a fully open popup at once; the home button waits for it.
        EXPECT_EQ(popup->getScale(), c.way == Way::Back ? 0.0f : 1.0f);
        return;
    }
    // While a transition runs, it is itself the running scene, so the cast finds the fade and not
    // the level select.
    auto* fade = dynamic_cast<TransitionRoundFade*>(director()->getRunningScene());
    ASSERT_NE(fade, nullptr) << "no round fade " << c.delay << " s after the press";
    EXPECT_FLOAT_EQ(fade->getDuration(), c.fadeSeconds);
    EXPECT_EQ(fade->getColor4B().r, c.white ? 255 : 0);
    // The scene fading in must already have its children, so the fade does not open on an empty
    // screen.
    EXPECT_EQ(fade->getInScene()->getChildren().empty(), false);
    driver().advance(c.fadeSeconds + 0.1);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    // Effects must have gone silent by now, except after the third phase, where this is not
    // checked.
    EXPECT_TRUE(AudioEngine::getInstance()->playingEffects().empty() || c.where == Where::ThirdPhase);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryScene, StomachExits, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain fixture without a parameter, for exits whose timing or repeated presses do not fit the
// table.
class StomachLeaving : public StomachTest {};

TEST_F(StomachLeaving, TheIntroIgnoresTheBackKeyInItsFirstSecondAndTouchesAlways) {
    openIntro();
    driver().advance(0.5);
    driver().back();
    // An accepted press would have ended its 0.25 s fade within this 0.3 s, so the class check
    // below would catch it.
    driver().advance(0.3);
    EXPECT_EQ(driver().runningSceneClass(), "StomachView_Story");
    for (const Vec2& p : {Vec2(100, 100), Vec2(512, 384), Vec2(900, 700)}) tapAt(p);
    driver().advance(2.4);  // 3.1 s after the start: the 1.5 s fade to the check-up begins
    auto* fade = dynamic_cast<TransitionRoundFade*>(director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.5f);
    driver().advance(1.6);
    EXPECT_EQ(driver().runningSceneClass(), "Stomach_Surgery_View");
}

TEST_F(StomachLeaving, TheBackKeyLeavesWhileTheWellDoneLayerShows) {
    checkupUpToTheScan();
    tapOffSwitch();
    driver().advance(2.6);
    ASSERT_EQ(scene->wellDoneLayer->getScale(), 1.0f);
    tapAt(centre(scene->homeButton));  // the home button waits for the layer
    // Longer than the home button's 0.6 s delay, so an accepted tap would already show its fade as
    // the running scene.
    driver().advance(0.7);
    EXPECT_EQ(driver().runningSceneClass(), "Stomach_Surgery_View");
    driver().back();
    driver().advance(0.4);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(StomachLeaving, TheHomeButtonTwiceLeavesOnce) {
    openCheckup();
    tapAt(centre(scene->homeButton));
    driver().advance(0.2);
    // The second tap falls inside the 0.6 s wait that the first one began. At 0.7 s the first
    // tap's fade is running; if the second counted too, the level select could be entered twice,
    // which the tally below would show.
    tapAt(centre(scene->homeButton));
    driver().advance(0.5);
    auto* fade = dynamic_cast<TransitionRoundFade*>(director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    driver().advance(1.6);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    EXPECT_EQ(driver().sceneEntries().back(), "Level_Screen");
    int levelSelects = 0;
    for (const auto& entry : driver().sceneEntries()) levelSelects += entry == "Level_Screen";
    EXPECT_EQ(levelSelects, 1);
}

}  // namespace
}  // namespace stomach_test
