// The ways out of both phases: where each leads, how soon and through what, what it leaves
// behind, and that the first way out is the only one (a second request during it is ignored).
#include <functional>
#include <string>

#include "core/DesignSpace.h"
#include "scene/MenuItemImage.h"
#include "resuscitation_fixture.h"

using namespace engine;
using namespace resus;

namespace resus_test {
namespace {

enum class Exit { Home, BackKey, Next, OverlayMenu, OverlayReplay };

struct ExitCase {
    const char* name;
    int phase;                  ///< 1 or 2
    bool popupShown;            ///< phase 1: the well-done popup is up first
    bool levelDone;             ///< phase 2: the overlay is up first
    Exit exit;                  ///< the way out asked for first
    Exit also;                  ///< a second way out inside the same frame
    const char* leadsTo;
    bool fade;                  ///< through a TransitionRoundFade, else a plain replacement
    float seconds;              ///< the fade's length
    bool white;                 ///< the fade's colour: white, else black
    double wait;                ///< seconds between the request and the replacement
    double stillHereAfter;      ///< seconds after the request the scene is still the level's
    double arrivedBy;           ///< seconds after the request the new scene runs
};

const ExitCase kExits[] = {
    {"Phase1Home", 1, false, false, Exit::Home, Exit::BackKey, "Level_Screen", true, 1.0f, false, 0.5, 0.9, 1.6},
    {"Phase1BackKey", 1, false, false, Exit::BackKey, Exit::Home, "Level_Screen", true, 0.25f, true, 0, 0.05, 0.4},
    {"Phase1BackKeyWithThePopupShown", 1, true, false, Exit::BackKey, Exit::Next, "Level_Screen", true, 0.25f, true,
     0, 0.05, 0.4},
    {"Phase1Next", 1, true, false, Exit::Next, Exit::BackKey, "Resurrection_Emergency_brenn", true, 1.0f, false, 0.5,
     0.9, 1.6},
    {"Phase2Home", 2, false, false, Exit::Home, Exit::BackKey, "Level_Screen", false, 0, false, 0, 0, 0.05},
    {"Phase2BackKey", 2, false, false, Exit::BackKey, Exit::Home, "Level_Screen", true, 0.25f, false, 0, 0.05, 0.4},
    {"Phase2BackKeyOverTheOverlay", 2, false, true, Exit::BackKey, Exit::OverlayReplay, "Level_Screen", true, 0.25f,
     false, 0, 0.05, 0.4},
    {"Phase2OverlayMenu", 2, false, true, Exit::OverlayMenu, Exit::BackKey, "Level_Screen", true, 0.25f, false, 0, 0.05,
     0.4},
    {"Phase2OverlayReplay", 2, false, true, Exit::OverlayReplay, Exit::BackKey, "Story_view", true, 0.25f, false, 0,
     0.05, 0.4},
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
    /// Queues `exit` for the next frame in the scene that runs.
    void queue(Exit exit) {
        switch (exit) {
            case Exit::BackKey: queueBack(); break;
            case Exit::Home: queueTap(scene ? static_cast<Node*>(scene->homeButton) : phase2->homeButton); break;
            case Exit::Next: queueTap(scene->nextButton); break;
            case Exit::OverlayMenu: queueTap(phase2->completeScreen->menuButton); break;
            case Exit::OverlayReplay: queueTap(phase2->completeScreen->replayButton); break;
        }
    }
    /// The level's own class in the case's phase.
    static std::string levelClass(const ExitCase& c) {
        return c.phase == 1 ? "ResurrectionView1" : "Resurrection_Emergency_brenn";
    }
};

TEST_P(ResusExits, LeadWhereTheyShouldThroughTheirTransitionOnceWhateverElseIsAskedInTheirFrame) {
    const ExitCase& c = GetParam();
    prepare(c);
    if (c.phase == 2) scene = nullptr;
    recordReplacements();
    const int changes = sceneChanges();
    const std::size_t views = argsOf("sendScreen").size();
    const double asked = driver().now() + 1.0 / 60;  // the time of the frame below
    // The way out, then inside the same frame the back key and the case's other way out.
    queue(c.exit);
    queue(Exit::BackKey);
    queue(c.also);
    driver().frames(1);
    EXPECT_TRUE(AudioEngine::getInstance()->playingEffects().size() <= 1) << "only the button's click may sound";

    if (c.stillHereAfter > 0) {
        driver().advance(c.stillHereAfter);
        EXPECT_NE(driver().runningSceneClass(), c.leadsTo);
    }
    driver().advance(c.arrivedBy - c.stillHereAfter);
    EXPECT_EQ(driver().runningSceneClass(), c.leadsTo);
    driver().advance(3.0);
    EXPECT_EQ(driver().runningSceneClass(), c.leadsTo);
    EXPECT_EQ(sceneChanges(), changes + 1);
    EXPECT_EQ(which_level, std::string(c.leadsTo) == "Level_Screen" ? 0 : 11);
    const std::vector<std::string> sent = argsOf("sendScreen");
    EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(views), sent.end()),
              std::vector<std::string>{std::string("Moonclinic : ") + c.leadsTo});

    ASSERT_EQ(replacements.size(), 1u);
    const Replacement& r = replacements[0];
    EXPECT_EQ(r.target, c.leadsTo);
    EXPECT_EQ(r.kind, c.fade ? "TransitionRoundFade" : "");
    EXPECT_FLOAT_EQ(r.seconds, c.seconds);
    if (c.fade) {
        const int colour = c.white ? 255 : 0;
        EXPECT_EQ(r.colour.r, colour);
        EXPECT_EQ(r.colour.g, colour);
        EXPECT_EQ(r.colour.b, colour);
    }
    EXPECT_NEAR(r.at - asked, c.wait, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(BothPhases, ResusExits, ::testing::ValuesIn(kExits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResusTest, TheOverlaysMenuButtonBeforeThePhaseBurstLeavesNoBurstBehind) {
    // While the overlay slides in, and late enough for the burst to fall inside the fade.
    for (double pressAt : {0.2, 0.8}) {
        SCOPED_TRACE(pressAt);
        openPhase2();
        driver().advance(1.1);
        recordReplacements();
        phase2->ViewComplete();  // the phase burst is due 1.0 s later
        driver().advance(pressAt);
        queueTap(phase2->completeScreen->menuButton);  // where it is now
        driver().frames(1);
        ASSERT_EQ(replacements.size(), 1u);
        driver().advance(2.0);
        EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
        EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 0);
        EXPECT_EQ(playedSince(replacements[0].at), std::vector<std::string>{"Tap Button.mp3"});
    }
}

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
    EXPECT_FALSE(scene->isLeaving());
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
