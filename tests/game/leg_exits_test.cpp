// The leg clinic's check list, its curtain ending and its ways out, and the faults mended in them.
#include "leg_fixture.h"
#include "runtime/TransitionScene.h"
#include "../support/exit_checks.h"
#include "scene/MenuItemImage.h"

using namespace engine;
using namespace leg;

namespace {

class LegExits : public leg_test::LegTest {
protected:
    bool listOpen() const { return scene->checklistLayer->getTag() == kChecklistOpenTag; }
    void openList() { tapAt(at(scene->checklistButton)); }
    /// The close button's screen point while the list is open.
    Vec2 closePoint() const { return onScreen(designPoint(kChecklistClose)); }
    int ticksShown() const {
        int n = 0;
        for (int i = 1; i <= kTaskCount; ++i) n += scene->checkSigns[i]->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(LegExits, TheTicksOfFinishedTasksComeUpOneByOneAtEachOpening) {
    openTreatment();
    iceDone();
    thornsDone();
    tissueDone();
    openList();
    EXPECT_TRUE(listOpen());
    EXPECT_EQ(ticksShown(), 0);
    driver().advance(0.27);
    EXPECT_EQ(ticksShown(), 1);
    EXPECT_TRUE(scene->checkSigns[1]->isVisible());
    driver().advance(0.25);
    EXPECT_EQ(ticksShown(), 2);
    driver().advance(0.25);
    EXPECT_EQ(ticksShown(), 3);
    driver().advance(1.0);
    EXPECT_EQ(ticksShown(), 3) << "ticks 4 to 6 stay hidden";

    // While open, the list takes only its close button: the icons below do nothing.
    pickUp(Antiseptic);
    EXPECT_FALSE(scene->toolInHand);
    lift();

    tapAt(closePoint());
    EXPECT_FALSE(listOpen());
    EXPECT_FLOAT_EQ(scene->checklistLayer->getScale(), 0.0f);
    openList();
    EXPECT_EQ(ticksShown(), 0) << "the ticks go and come back one by one";
    driver().advance(0.8);
    EXPECT_EQ(ticksShown(), 3);
}

TEST_F(LegExits, ATapOnTheCloseButtonsPlaceWhileTheListIsClosedDoesNothing) {
    openTreatment();
    const int clicks = timesPlayed("Tap Button.mp3");
    tapAt(closePoint());
    EXPECT_FALSE(listOpen());
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), clicks);
}

TEST_F(LegExits, TheBackKeyClosesAnOpenListFirstThenLeaves) {
    openTreatment();
    openList();
    driver().advance(0.6);
    driver().back();
    EXPECT_FALSE(listOpen());
    EXPECT_FLOAT_EQ(scene->checklistLayer->getScale(), 0.0f);
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Leg_ModelView");
    driver().back();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(LegExits, TheHomeButtonLeavesForTheLevelSelectAndIsHiddenWhileAToolIsDragged) {
    openTreatment();
    pickUp(IcePack);
    moveTo(finger + Vec2(-20, 20));
    EXPECT_FALSE(scene->homeButton->isVisible());
    lift();
    EXPECT_TRUE(scene->homeButton->isVisible());
    tapAt(at(scene->homeButton));
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    bool stoppedAll = false;
    for (const auto& event : AudioEngine::getInstance()->events())
        stoppedAll = stoppedAll || event.kind == AudioEventKind::StopAllEffects;
    EXPECT_TRUE(stoppedAll);
}

TEST_F(LegExits, TheSyringeTapEndsTheLevelWithTheCurtainAndTheOverlay) {
    openTreatment();
    upToTheSyringe();
    Sprite* syringe = scene->heldTools[kTools[Syringe].held];
    tapAt(at(syringe));
    EXPECT_TRUE(scene->taskDone[InjectionTask]);
    driver().advance(0.85);
    EXPECT_FALSE(scene->homeButton->isVisible());
    EXPECT_EQ(timesPlayed("Injection.mp3"), 1);
    driver().advance(0.1);
    EXPECT_EQ(timesPlayed("Amazing! You have done it.mp3"), 1);
    driver().advance(2.9);  // 3.85 s: the intro picture is back
    EXPECT_TRUE(scene->introLayer->isVisible());
    EXPECT_EQ(scene->introLayer->getPosition(), Vec2::ZERO);
    EXPECT_FALSE(scene->introInjury->isVisible());
    EXPECT_EQ(scene->completeScreen, nullptr);
    driver().advance(0.85);  // 4.7 s
    EXPECT_EQ(scene->completeScreen, nullptr);
    driver().advance(0.15);  // 4.85 s
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(scene->completeScreen->getParent(), scene);
    EXPECT_EQ(scene->completeScreen->getLocalZOrder(), 100);
    EXPECT_FLOAT_EQ(scene->curtain->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(scene->curtain->getScaleX(), 1.3f);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 1) << "the phase-complete burst, 1.5 s after the injection";

    // A second tap on the syringe's place and the home button's place do nothing; the back key
    // still leaves.
    driver().advance(1.0);
    tapAt(onScreen(designPoint(kSyringePlaced)));
    EXPECT_EQ(timesPlayed("Injection.mp3"), 1);
    driver().back();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

// Mended: a list closed while it still grew open went on growing, and stood open over the
// scene with its tag saying closed (the close button then no longer worked).
TEST_F(LegExits, AListClosedWhileItOpensStaysClosed) {
    openTreatment();
    openList();
    driver().advance(0.2);
    tapAt(at(scene->checklistClose));  // where the growing list shows it
    driver().advance(0.6);
    EXPECT_FALSE(listOpen());
    EXPECT_FLOAT_EQ(scene->checklistLayer->getScale(), 0.0f);

    openList();
    driver().advance(0.2);
    driver().back();
    driver().advance(0.6);
    EXPECT_FLOAT_EQ(scene->checklistLayer->getScale(), 0.0f);
    EXPECT_EQ(driver().runningSceneClass(), "Leg_ModelView");
}

// Mended: a tick still due from an earlier opening came up early at a quick re-opening.
TEST_F(LegExits, AQuickReopeningDoesNotBringATickUpEarly) {
    openTreatment();
    iceDone();
    thornsDone();
    tissueDone();
    openList();
    driver().advance(0.6);  // ticks 1 and 2 shown, tick 3 due at 0.75 s
    tapAt(closePoint());
    openList();
    driver().advance(0.2);  // 0.8 s after the first opening, 0.2 s after the second
    EXPECT_EQ(ticksShown(), 0);
    driver().advance(0.6);
    EXPECT_EQ(ticksShown(), 3);
}

// Mended: with the tweezers in one hand, a second finger on them took hold of the thorn pulled
// before, and its pull counted twice: the thorn task was done with the other thorn still in.
TEST_F(LegExits, ASecondFingerCannotGripAThornPulledBefore) {
    openTreatment();
    iceDone();
    takeThorn(1);
    gripAndPull();
    ASSERT_EQ(scene->thornsPulled, 1);
    pickUp(Tweezers, 0);
    moveTo(onScreen(designPoint(kThorns[1].takenAt) - kTools[Tweezers].heldOffset), 0);
    ASSERT_TRUE(scene->toolInHand);
    const Vec2 second = at(scene->heldTools[kTools[Tweezers].held]);
    driver().down(second, 1);
    driver().move(second + Vec2(10, 0), 1);
    driver().up(second + Vec2(10, 0), 1);
    lift(0);
    driver().advance(2.3);
    EXPECT_EQ(scene->thornsPulled, 1);
    EXPECT_FALSE(scene->taskDone[ThornTask]);
    EXPECT_TRUE(scene->injuries[4]->isVisible());
}


// Mended: leaving in the half second between the syringe tap and its looped sound let that sound
// start in the scene being left and loop on in the level select for good.
struct LeaveCase {
    const char* name;
    bool homeButton;  // else the back key
};

class LegLeaveDuringTheInjection : public leg_test::LegTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LegLeaveDuringTheInjection, NoSoundOfTheSceneLoopsOnInTheLevelSelect) {
    openTreatment();
    upToTheSyringe();
    tapAt(at(scene->heldTools[kTools[Syringe].held]));
    driver().advance(0.4);
    if (GetParam().homeButton)
        tapAt(at(scene->homeButton));
    else
        driver().back();
    driver().advance(1.0);
    ASSERT_EQ(driver().runningSceneClass(), "Level_Screen");
    AudioEngine* audio = AudioEngine::getInstance();
    for (unsigned id : audio->playingEffects()) {
        const auto* effect = audio->effect(id);
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->loop) << effect->file << " loops on";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LegLeaveDuringTheInjection,
                         ::testing::Values(LeaveCase{"BackKey", false}, LeaveCase{"HomeButton", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Mended: a held tool whose lift never came (the system took the touch away, or the list opened
// over it by a second finger and was closed by the back key) hung over the leg, the home button
// hidden, until some later touch ended.
struct LostLiftCase {
    const char* name;
    bool listOverTheTool;  // else the touch is cancelled
};

class LegLostLift : public leg_test::LegTest, public ::testing::WithParamInterface<LostLiftCase> {};

TEST_P(LegLostLift, TheToolGoesBackAndTheRubGoesOnLater) {
    openTreatment();
    pickUp(IcePack);
    rubOn(scene->injuries[1], 20);
    if (GetParam().listOverTheTool) {
        const Vec2 button = at(scene->checklistButton);
        driver().down(button, 1);
        driver().up(button, 1);
        lift();
        driver().advance(0.6);
        driver().back();
    } else {
        driver().cancel(finger);
    }
    EXPECT_FALSE(scene->toolInHand);
    EXPECT_EQ(scene->heldTools[kTools[IcePack].held]->getPosition(), kFarAway);
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_EQ(scene->injuries[1]->getOpacity(), 235);
    iceDone();
}

INSTANTIATE_TEST_SUITE_P(Ways, LegLostLift,
                         ::testing::Values(LostLiftCase{"Cancelled", false}, LostLiftCase{"ListOpened", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using exit_checks::black;
using exit_checks::white;

// Mended: two ways out in one frame (the home button with a second finger on it or with the back
// key, the overlay's buttons with the back key) each asked for a replacement while the first ran.
enum class Way { Home, Back, Menu, Replay };

struct SameFrameCase {
    const char* name;
    Way first;
    Way second;
};

class LegSameFrame : public leg_test::LegTest, public ::testing::WithParamInterface<SameFrameCase> {
protected:
    static bool onTheOverlay(Way way) { return way == Way::Menu || way == Way::Replay; }
    static std::string targetOf(Way way) { return way == Way::Replay ? "Story_view" : "Level_Screen"; }
    /// The click a way out plays once it has stopped every sound ("" for none).
    static std::string clickOf(Way way) { return way == Way::Back ? "" : "Tap Button.mp3"; }
    /// The level played to its overlay, which takes taps.
    void toTheOverlay() {
        upToTheSyringe();
        tapAt(at(scene->heldTools[kTools[Syringe].held]));
        driver().advance(5.5);
        ASSERT_NE(scene->completeScreen, nullptr);
    }
    Vec2 pointOf(Way way) const {
        if (way == Way::Menu) return at(scene->completeScreen->menuButton);
        if (way == Way::Replay) return at(scene->completeScreen->replayButton);
        return at(scene->homeButton);
    }
    /// Queues `way` for the next frame with finger `id`: the home button answers the finger
    /// going down, the overlay's buttons the finger going up (it went down a frame before).
    void queue(Way way, int id) {
        if (way == Way::Back) {
            driver().queueBack();
        } else {
            driver().queueTouch(onTheOverlay(way) ? 2 : 0, pointOf(way), id);
        }
    }
};

TEST_P(LegSameFrame, OneReplacementToTheTargetOfTheFirst) {
    const SameFrameCase& c = GetParam();
    openTreatment();
    if (onTheOverlay(c.first) || onTheOverlay(c.second)) toTheOverlay();
    for (int id : {0, 1})
        if (onTheOverlay(id == 0 ? c.first : c.second)) driver().queueTouch(0, pointOf(id == 0 ? c.first : c.second), id);
    driver().frames(1);
    int requests = 0;
    Director::getInstance()->setSceneSwitchHook([&requests](SceneSwitch kind, Scene* running, Scene* in, bool) {
        // A transition's own hand-over at its end is no request of the scene's.
        if (kind == SceneSwitch::Replace && in && !dynamic_cast<TransitionScene*>(running)) ++requests;
    });
    const double t = exit_checks::inOneFrame(driver(), [&] { queue(c.first, 0); }, [&] { queue(c.second, 1); });
    // The story popup's voice is its own, 0.5 s after it came in.
    driver().advance(0.45);
    const std::vector<std::string> played = exit_checks::playedAfterTheStop(t);
    driver().advance(1.0);
    Director::getInstance()->setSceneSwitchHook(nullptr);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{targetOf(c.first)});
    EXPECT_EQ(exit_checks::screenViews(driver()), std::vector<std::string>{"Moonclinic : " + targetOf(c.first)});
    const std::string click = clickOf(c.first);
    EXPECT_EQ(played, click.empty() ? std::vector<std::string>{} : std::vector<std::string>{click});
}

INSTANTIATE_TEST_SUITE_P(Ways, LegSameFrame,
                         ::testing::Values(SameFrameCase{"HomeTwice", Way::Home, Way::Home},
                                           SameFrameCase{"BackTwice", Way::Back, Way::Back},
                                           SameFrameCase{"HomeThenBack", Way::Home, Way::Back},
                                           SameFrameCase{"BackThenHome", Way::Back, Way::Home},
                                           SameFrameCase{"MenuThenBack", Way::Menu, Way::Back},
                                           SameFrameCase{"BackThenMenu", Way::Back, Way::Menu},
                                           SameFrameCase{"ReplayThenBack", Way::Replay, Way::Back},
                                           SameFrameCase{"BackThenReplay", Way::Back, Way::Replay}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way out builds its own fade: the home button a white one, the back key the black
// two-argument form, the overlay's buttons theirs.
TEST_F(LegSameFrame, EachWayOutBuildsItsFade) {
    struct Row {
        Way way;
        exit_checks::Fade fade;
    };
    for (const Row& row : {Row{Way::Home, white(0.25f)}, Row{Way::Back, black(0.25f)}, Row{Way::Menu, black(0.25f)},
                           Row{Way::Replay, black(0.25f)}}) {
        SCOPED_TRACE(static_cast<int>(row.way));
        openTreatment();
        if (onTheOverlay(row.way)) {
            toTheOverlay();
            driver().queueTouch(0, pointOf(row.way));
            driver().frames(1);
        }
        queue(row.way, 0);
        driver().frames(1);
        EXPECT_EQ(exit_checks::fadeNow(), row.fade);
        driver().advance(1.0);
        EXPECT_EQ(driver().runningSceneClass(), targetOf(row.way));
    }
}

// Mended with the one way out: the ending's work went on after the back key, its burst's sound
// and the overlay's view among it.
TEST_F(LegSameFrame, NothingOfTheEndingStartsAfterTheBackKey) {
    openTreatment();
    upToTheSyringe();
    tapAt(at(scene->heldTools[kTools[Syringe].held]));
    driver().advance(2.3);  // the voice came at 0.9 s; its burst is due at 2.4 s, inside the fade
    driver().clearTrace();
    const double t = driver().now();
    driver().back();
    driver().advance(6.0);
    EXPECT_EQ(exit_checks::playedAfterTheStop(t), std::vector<std::string>{});
    EXPECT_EQ(exit_checks::screenViews(driver()), std::vector<std::string>{"Moonclinic : Level_Screen"});
}

}  // namespace
