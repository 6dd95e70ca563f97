// The ways out of both phases: where each leads, how soon and through what, what it leaves
// behind, and that the first way out is the only one (a second request during it is ignored).
#include <functional>
#include <string>

#include "core/DesignSpace.h"
#include "resuscitation_fixture.h"

using namespace engine;
using namespace resus;

namespace resus_test {
namespace {

enum class Exit { Home, BackKey, Next };

struct ExitCase {
    const char* name;
    int phase;                  ///< 1 or 2
    bool popupShown;            ///< phase 1: the well-done popup is up first
    bool levelDone;             ///< phase 2: the overlay is up first
    Exit exit;
    const char* leadsTo;
    double stillHereAfter;      ///< seconds after the request the scene is still the level's
    double arrivedBy;           ///< seconds after the request the new scene runs
};

const ExitCase kExits[] = {
    {"Phase1Home", 1, false, false, Exit::Home, "Level_Screen", 0.9, 1.6},
    {"Phase1BackKey", 1, false, false, Exit::BackKey, "Level_Screen", 0.05, 0.4},
    {"Phase1BackKeyWithThePopupShown", 1, true, false, Exit::BackKey, "Level_Screen", 0.05, 0.4},
    {"Phase1Next", 1, true, false, Exit::Next, "Resurrection_Emergency_brenn", 0.9, 1.6},
    {"Phase2Home", 2, false, false, Exit::Home, "Level_Screen", 0, 0.05},
    {"Phase2BackKey", 2, false, false, Exit::BackKey, "Level_Screen", 0.05, 0.4},
    {"Phase2BackKeyOverTheOverlay", 2, false, true, Exit::BackKey, "Level_Screen", 0.05, 0.4},
};

class ResusExits : public ResusTest, public ::testing::WithParamInterface<ExitCase> {
protected:
    /// The scene the case starts in, ready for its way out.
    void prepare(const ExitCase& c) {
        if (c.phase == 1 && c.popupShown) {
            reachThePopup();
        } else if (c.phase == 1) {
            openPhase1();
            driver().advance(1.1);
        } else {
            openPhase2();
            driver().advance(1.1);
            if (c.levelDone) {
                phase2->ViewComplete();
                driver().advance(0.6);
            }
        }
    }
    /// Phase 1 up to the well-done popup, touches open again.
    void reachThePopup() {
        giveTheFourthMaskTap();
        driver().advance(3.6);
        openTheCloseUp();
        spreadTheGel();
        placeThePaddles();
        driver().advance(0.1);
        for (int i = 0; i < 4; ++i) {
            shock();
            driver().advance(1.1);
        }
        driver().advance(1.0);
        ASSERT_EQ(scene->wellDoneLayer->getScale(), 1);
    }
    /// Asks for `exit` in the scene that runs.
    void request(Exit exit) {
        switch (exit) {
            case Exit::BackKey: driver().back(); break;
            case Exit::Home: tap(scene ? static_cast<Node*>(scene->homeButton) : phase2->homeButton); break;
            case Exit::Next: tap(scene->nextButton); break;
        }
    }
    /// The level's own class in the case's phase.
    static std::string levelClass(const ExitCase& c) {
        return c.phase == 1 ? "ResurrectionView1" : "Resurrection_Emergency_brenn";
    }
};

TEST_P(ResusExits, LeadWhereTheyShouldWithEffectsStoppedAndOnlyOnce) {
    const ExitCase& c = GetParam();
    prepare(c);
    if (c.phase == 2) scene = nullptr;
    const int changes = sceneChanges();
    request(c.exit);
    EXPECT_TRUE(AudioEngine::getInstance()->playingEffects().size() <= 1) << "only the button's click may sound";

    // A second way out during the first is ignored, whichever it is.
    if (c.stillHereAfter > 0) {
        driver().advance(c.stillHereAfter / 2);
        if (driver().runningSceneClass() == levelClass(c)) {
            driver().back();
            if (scene && c.exit != Exit::Home) tap(scene->homeButton);
        }
        driver().advance(c.stillHereAfter - c.stillHereAfter / 2);
        EXPECT_NE(driver().runningSceneClass(), c.leadsTo);
    }
    driver().advance(c.arrivedBy - c.stillHereAfter);
    EXPECT_EQ(driver().runningSceneClass(), c.leadsTo);
    driver().advance(3.0);
    EXPECT_EQ(driver().runningSceneClass(), c.leadsTo);
    EXPECT_EQ(sceneChanges(), changes + 1);
    EXPECT_EQ(which_level, c.phase == 2 || c.exit != Exit::Next ? 0 : 11);
}

INSTANTIATE_TEST_SUITE_P(BothPhases, ResusExits, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

class ResusExitsByState : public ResusTest {};

TEST_F(ResusExitsByState, PhaseOneBackKeyWaitsOneSecondThenClosesAnOpenChecklistAtOnce) {
    openPhase1();
    driver().advance(0.8);
    driver().back();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "ResurrectionView1");

    driver().advance(0.3);
    tap(scene->checklistThumb);
    driver().advance(0.6);
    ASSERT_EQ(scene->checklistLayer->getScale(), 1);
    driver().back();
    driver().frames(2);
    EXPECT_EQ(scene->checklistLayer->getScale(), 0);
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "ResurrectionView1");
}

TEST_F(ResusExitsByState, PhaseOneBackKeyLeavesWhileAToolIsHeld) {
    lowerTheBed();
    press(centre(scene->panelIcons[Blower]));
    ASSERT_EQ(scene->toolInHand, 1);
    driver().back();
    driver().advance(0.4);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(ResusExitsByState, PhaseOneNextDoesNothingWhileTheCloseUpIsClosed) {
    openPhase1();
    driver().advance(1.1);
    driver().tap(onScreen(designPoint(kNextButton)));
    driver().advance(2.0);
    EXPECT_EQ(driver().runningSceneClass(), "ResurrectionView1");
    EXPECT_FALSE(scene->leaving);
}

TEST_F(ResusExitsByState, PhaseTwoBackKeyClosesTheChecklistSilentlyThenLeaves) {
    openPhase2();
    driver().advance(0.8);
    driver().back();
    driver().advance(0.4);
    EXPECT_EQ(driver().runningSceneClass(), "Resurrection_Emergency_brenn");

    // Pressed while the list still grows open: it is shut for good, not left growing.
    tap(phase2->checklistThumb);
    ASSERT_EQ(phase2->checklistLayer->getTag(), CheckListOpenTag);
    const int clicks = timesPlayed("Tap Button.mp3");
    driver().advance(0.1);
    driver().back();
    EXPECT_EQ(phase2->checklistLayer->getTag(), CheckListClosedTag);
    driver().advance(0.6);
    EXPECT_EQ(phase2->checklistLayer->getScale(), 0);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), clicks);
    EXPECT_EQ(driver().runningSceneClass(), "Resurrection_Emergency_brenn");
    driver().back();
    driver().advance(0.4);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(ResusExitsByState, PhaseTwoHomeButtonIsDeafWhileAnItemIsDragged) {
    openPhase2();
    phase2->stepDone[1] = phase2->stepDone[2] = true;
    press(centre(phase2->capsule));
    moveTo(centre(phase2->homeButton) + Vec2(0, -200));
    EXPECT_FALSE(phase2->homeButton->isVisible());
    driver().tap(centre(phase2->homeButton), 1);  // a second finger on the hidden button
    EXPECT_EQ(driver().runningSceneClass(), "Resurrection_Emergency_brenn");
    lift();
    EXPECT_TRUE(phase2->homeButton->isVisible());
}

}  // namespace
}  // namespace resus_test
