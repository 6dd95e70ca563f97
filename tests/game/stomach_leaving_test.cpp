// The stomach surgery's ways out pressed together inside one frame, what its scenes leave behind
// when they go, and the held tools that a cancel, a lock or the window's edge must not strand.
#include "../support/exit_checks.h"
#include "stomach_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/Host.h"
#include "menus/CompleteScreen.h"
#include "toolkit/HintAnimation.h"
#include "runtime/Director.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;
using namespace stomach;

namespace stomach_test {
namespace {

// How far reach() plays the level before the two ways out are pressed. Home and Back are tried
// from several stages, while Next belongs to OperationDone, and Menu and Replay to Overlay.
enum class Stage { Checkup, OperationDone, ThirdPhase, Overlay };
enum class Out { Home, Back, Next, Menu, Replay };

struct SameFrameCase {
    const char* name;
    Stage stage;
    Out first;
    Out second;
    const char* target;  ///< the class of the one scene entered
    float fade;          ///< the round fade's length; 0 for a replacement without one
};

// Where both orders of a pair are listed, `target` and `fade` follow the way pressed first. From
// the check-up, Home and Back both lead to Level_Screen, so the fade tells them apart: 1.5 s if
// Home won, 0.25 s if Back did. Menu and Back agree in both values, so those rows check only that
// one scene is entered, once.
const SameFrameCase kSameFrame[] = {
    {"CheckupHomeThenBack", Stage::Checkup, Out::Home, Out::Back, "Level_Screen", 1.5f},
    {"CheckupBackThenHome", Stage::Checkup, Out::Back, Out::Home, "Level_Screen", 0.25f},
    {"CheckupHomeTwice", Stage::Checkup, Out::Home, Out::Home, "Level_Screen", 1.5f},
    {"NextThenBack", Stage::OperationDone, Out::Next, Out::Back, "Third_part_stomach_surgery", 0},
    {"BackThenNext", Stage::OperationDone, Out::Back, Out::Next, "Level_Screen", 0.25f},
    {"ThirdPhaseHomeThenBack", Stage::ThirdPhase, Out::Home, Out::Back, "Level_Screen", 0.5f},
    {"ThirdPhaseBackThenHome", Stage::ThirdPhase, Out::Back, Out::Home, "Level_Screen", 0.25f},
    {"ThirdPhaseHomeTwice", Stage::ThirdPhase, Out::Home, Out::Home, "Level_Screen", 0.5f},
    {"MenuThenBack", Stage::Overlay, Out::Menu, Out::Back, "Level_Screen", 0.25f},
    {"BackThenMenu", Stage::Overlay, Out::Back, Out::Menu, "Level_Screen", 0.25f},
    {"ReplayThenBack", Stage::Overlay, Out::Replay, Out::Back, "Story_view", 0.25f},
    {"BackThenReplay", Stage::Overlay, Out::Back, Out::Replay, "Level_Screen", 0.25f},
    {"MenuThenReplay", Stage::Overlay, Out::Menu, Out::Replay, "Level_Screen", 0.25f},
};

class StomachLeavingOnce : public StomachTest, public ::testing::WithParamInterface<SameFrameCase> {
protected:
    void reach(Stage stage) {
        switch (stage) {
            case Stage::Checkup: openCheckup(); break;
            case Stage::OperationDone:
                // pumpOverEverySpot() returns with the finger still down on the last spot, so the
                // stage ends with a move away and a lift. The 2.6 s after it let the well-done
                // layer reach full scale, which must hold before Next is tapped at its fixed
                // point.
                pumpOverEverySpot();
                driver().advance(0.6);
                moveTo(Vec2(600, 300));
                lift();
                driver().advance(2.6);
                ASSERT_EQ(scene->wellDoneLayer->getScale(), 1.0f);
                break;
            case Stage::ThirdPhase: openThirdPhase(); break;
            case Stage::Overlay:
                thirdPhaseToTheOverlay();
                ASSERT_NE(phase->completeScreen, nullptr);
                break;
        }
    }
    /// Queues the way out for the next frame, finger `id` where it is a touch.
    void queue(Out out, int id) {
        Vec2 at;
        switch (out) {
            case Out::Back:
                driver().queueBack();
                return;
            // `phase` is set only by openThirdPhase(), so a null one means the check-up view is
            // the running layer. The cast gives both arms of the conditional a common type.
            case Out::Home: at = centre(phase ? static_cast<Node*>(phase->homeButton) : scene->homeButton); break;
            case Out::Next: at = Vec2(493.03f, 249.22f); break;
            case Out::Menu: at = Vec2(670, 348); break;
            case Out::Replay: at = Vec2(537, 348); break;
        }
        // Both events of the tap are queued at one point for the same frame. The caller passes a
        // different id for each way out, so two touches count as two fingers and not as one finger
        // tapping twice.
        driver().queueTouch(0, onScreen(at), id);
        driver().queueTouch(2, onScreen(at), id);
    }
    std::size_t screenViews() const { return Host::inProcess()->callsOf("sendScreen").size(); }
};

// Queues both ways out for a single frame, waits for the running scene to change, checks the
// transition against the first way, then checks that just one scene was entered and reported to
// the host.
TEST_P(StomachLeavingOnce, TheFirstWayOutInAFrameIsTheOneTaken) {
    const SameFrameCase& c = GetParam();
    reach(c.stage);
    // An ASSERT that fails inside reach() returns from reach() alone, so the test has to stop
    // itself here before it presses anything at a stage that was not reached.
    ASSERT_FALSE(HasFatalFailure());
    Scene* leaving = director()->getRunningScene();
    // Cleared after reach(), so that the entries compared below leave out the scenes opened on the
    // way to the stage. The host's calls are not cleared, hence the count taken beforehand and the
    // difference used later.
    driver().clearTrace();
    const std::size_t viewsBefore = screenViews();

    queue(c.first, 0);
    queue(c.second, 1);
    driver().frames(1);
    // The first replacement shows the first way's transition.
    for (int frame = 0; frame < 120 && director()->getRunningScene() == leaving; ++frame) driver().frames(1);
    Scene* next = director()->getRunningScene();
    ASSERT_NE(next, leaving);
    // During a fade the running scene is the transition itself, so the cast finds it. For a
    // replacement without a round fade it yields null, which is what a `fade` of 0 expects.
    auto* fade = dynamic_cast<TransitionRoundFade*>(next);
    if (c.fade == 0) {
        EXPECT_EQ(fade, nullptr);
    } else {
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), c.fade);
    }
    // Longer than the longest fade in the table, 1.5 s, so the target has taken over from the
    // transition before the entries are read.
    driver().advance(3.0);

    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{c.target});
    const auto views = game_support::hostArgsOf("sendScreen");
    ASSERT_EQ(views.size() - viewsBefore, 1u) << "a view for a scene that never ran";
    EXPECT_NE(views.back().find(c.target), std::string::npos) << views.back();
}

// The case name becomes part of the test's name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryPair, StomachLeavingOnce, ::testing::ValuesIn(kSameFrame),
                         [](const auto& info) { return std::string(info.param.name); });

class StomachLeftBehind : public StomachTest {
protected:
    /// The effects started after `t`.
    std::vector<std::string> startedSince(double t) const {
        std::vector<std::string> files;
        // The comparison is strict: an effect stamped exactly `t` counts as earlier. Callers
        // therefore read `t` just before the touch or key whose consequences they want.
        for (const auto& e : AudioEngine::getInstance()->events())
            if (e.kind == AudioEventKind::PlayEffect && e.time > t) files.push_back(e.file);
        return files;
    }
};

TEST_F(StomachLeftBehind, HomeDuringTheBloodSampleVoicesStartsNoVoiceOverTheLevelSelect) {
    checkupUpToTheSyringeTaps();
    tapAt(Vec2(732.64f, 302.14f));
    driver().advance(1.1);
    tapAt(Vec2(685.72f, 362.04f));  // the second tap: two voices follow from 0.5 s on
    // At 0.75 s the voices' start at 0.5 s has passed, so Home lands in the middle of their
    // sequence. After it, only the button's own sound may start.
    driver().advance(0.75);
    const double t = driver().now();
    tapAt(centre(scene->homeButton));
    driver().advance(4.0);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    EXPECT_EQ(startedSince(t), std::vector<std::string>{"Tap Button.mp3"});
    EXPECT_TRUE(AudioEngine::getInstance()->playingEffects().empty());
}

TEST_F(StomachLeftBehind, TheThirdPhaseLeftWithItsPraiseAndBurstsPendingStartsNeither) {
    struct Case {
        const char* name;
        bool home;
        std::vector<std::string> started;
    };
    for (const Case& c : {Case{"home after the spray's lift", true, {"Tap Button.mp3"}},
                          Case{"back on the last germ", false, {}}}) {
        SCOPED_TRACE(c.name);
        openThirdPhase();
        toTheNeedle();
        stitchAll();
        openMagnifier();
        press(Vec2(1040, 477));
        // The path of sprayTheGerms() without its lift, because the back case needs the finger
        // still down. Each germ is met with the finger at germ + (-30, -100).
        for (const Vec2& germ : kMagnifierGerms) moveTo(germ - Vec2(100, 0) + Vec2(70, -100));
        ASSERT_EQ(phase->toolState[3], 1);  // praise due in 1 s, the last germ's burst in 0.3 s
        double t = driver().now();
        if (c.home) {
            lift();
            driver().advance(0.3);
            // Read again after the 0.3 s wait, so that sounds from the lift and the last germ's
            // burst fall before `t`. The praise, due at 1 s, is still pending when Home is tapped.
            t = driver().now();
            tapAt(centre(phase->homeButton));
        } else {
            driver().back();
        }
        driver().advance(3.0);
        EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
        EXPECT_EQ(startedSince(t), c.started);
    }
}

class StomachHeldTools : public StomachTest {};

TEST_F(StomachHeldTools, ACancelDuringTheLiquidOrThePumpEndsAsALift) {
    // Each round replays the level from the check-up, since operationUpToTheSpray() opens it anew.
    // The pump's round also fills the liquid first, as the pump's step comes after it.
    for (const bool pump : {false, true}) {
        SCOPED_TRACE(pump ? "pump" : "liquid");
        operationUpToTheSpray();
        sprayAllGerms();
        suckAllBlood();
        if (pump) fillLiquid();
        const char* loop = pump ? "liquid suck with pump.mp3" : "spray long.mp3";
        if (pump)
            pickPump();
        else
            pickLiquid();
        moveTo(Vec2(800, 700));
        moveTo(Vec2(790, 700));
        // The loop must be playing and the home button hidden before the cancel, otherwise the
        // checks after it would pass without the cancel having done anything.
        ASSERT_TRUE(isPlaying(loop));
        ASSERT_FALSE(scene->homeButton->isVisible());
        driver().cancel(onScreen(Vec2(790, 700)));
        driver().advance(1.2);
        EXPECT_FALSE(isPlaying(loop));
        EXPECT_FLOAT_EQ(scene->patientLayer->getScale(), 1.0f);
        EXPECT_TRUE(scene->homeButton->isVisible());
        EXPECT_EQ(scene->whichToolSelected, 0);
        EXPECT_EQ(scene->heldTool(), nullptr);
    }
}

TEST_F(StomachHeldTools, ACuffWhoseLiftIsLostToTheChecklistsLockGoesHome) {
    openCheckup();
    stethoscope();
    // Stops well short of the cuff's place at (632, 272) and keeps finger 0 down, so the cuff is
    // still in hand when the checklist opens.
    dragTo(Vec2(1000, 466), Vec2(800, 500));
    ASSERT_EQ(scene->whichToolSelected, 2);
    // A second finger opens the checklist: input is off for 0.5 s, and both lifts are lost in it.
    driver().tap(onScreen(centre(scene->checklistButton)), 1);
    lift(Vec2(800, 500));
    driver().advance(1.0);
    EXPECT_EQ(scene->heldTool(), nullptr);
    EXPECT_EQ(scene->whichToolSelected, 0);
    // whichToolSelected counts from 1, with 0 for none, so the cuff, tool 2, is at index 1 here.
    EXPECT_EQ(scene->viewOneTools[1]->getPosition(), scene->viewOneToolHome[1]);
    EXPECT_TRUE(scene->homeButton->isVisible());
}

TEST_F(StomachHeldTools, TheNeedleLetGoPastTheTopEdgeAfterItsFirstStitchCanBeTakenAgain) {
    openThirdPhase();
    toTheNeedle();
    const Vec2 first = kStitchUpPositions[0] - Vec2(60, 30);
    dragTo(Vec2(0, 476), first);
    lift();
    ASSERT_EQ(phase->stitchesUp[0]->getOpacity(), 200);
    driver().advance(0.8);
    // Past the screen's top edge (a finger sliding off it reports points beyond), and let go there.
    const Vec2 top = running()->convertToNodeSpace(Vec2(512, 790));
    dragTo(first + Vec2(0, 30), top);
    lift(top);
    driver().advance(2.1);
    EXPECT_EQ(phase->heldTool(), nullptr);
    // Given straight in screen coordinates, 2 below the top edge: the needle must rest where a
    // finger on the screen can still reach it.
    driver().down(Vec2(512, 766));
    EXPECT_EQ(phase->selectedTool, 1) << "the needle rests out of reach at " << phase->toolIcons[1]->getPosition().y;
    lift(top);
}

class StomachFollowedParts : public StomachTest {};

// The cotton's step belongs to the drag handling: its arrow to the syringe comes 0.2 s after the
// hit, and the thermometer sounds its loop and its apply sound.
TEST_F(StomachFollowedParts, TheCottonsArrowWaitsAndTheThermometerSoundsBoth) {
    openCheckup();
    stethoscope();
    cuffOn();
    for (int i = 0; i < 5; ++i) tapBulb();
    dragTo(Vec2(40, 261), Vec2(573, 458));
    EXPECT_EQ(timesPlayed("Thermo meter.mp3"), 1);
    EXPECT_EQ(timesPlayed("thermometer_apply.mp3"), 1);
    lift();
    driver().advance(2.0);
    dragTo(Vec2(40, 178), Vec2(698, 170));
    ASSERT_TRUE(scene->stepFlags[3]);
    const Vec2 syringeArrow(96.68f - M, 145.39f);
    const Sprite* arrow = scene->hint->arrowHint;
    // The two waits bracket the 0.2 s delay: at 0.1 s the arrow must still be far from the
    // syringe, at 0.25 s close to it.
    driver().advance(0.1);
    EXPECT_GT(arrow->getPosition().distance(syringeArrow), 100) << "the arrow came at once";
    driver().advance(0.15);
    EXPECT_LT(arrow->getPosition().distance(syringeArrow), 30);
    lift();
}

// The close buttons test the touch in the popup's own space: a tap near the button's edge closes.
TEST_F(StomachFollowedParts, TheChecklistsCloseButtonsAnswerAnywhereOnThem) {
    struct Case {
        const char* name;
        bool third;
    };
    for (const Case& c : {Case{"check-up", false}, Case{"third phase", true}}) {
        SCOPED_TRACE(c.name);
        Node* popup = nullptr;
        Sprite* close = nullptr;
        Vec2 checklist;
        if (c.third) {
            openThirdPhase();
            popup = phase->popupLayer;
            close = phase->popupCloseButton;
            checklist = centre(phase->checklistButton);
        } else {
            openCheckup();
            popup = scene->popupLayer;
            close = scene->closeButton;
            checklist = centre(scene->checklistButton);
        }
        tapAt(checklist);
        driver().advance(0.6);
        ASSERT_EQ(popup->getScale(), 1.0f);
        const Rect box = close->getBoundingBox();
        // The button's box is in the popup's space, so the popup converts it, not the layer. The
        // point lies 2 units inside the top left corner and is already a screen point, so it goes
        // to driver().tap() and not to tapAt(), which would convert it again.
        const Vec2 nearEdge = popup->convertToWorldSpace(Vec2(box.getMinX() + 2, box.getMaxY() - 2));
        driver().tap(nearEdge);
        driver().advance(0.6);
        EXPECT_EQ(popup->getScale(), 0.0f);
    }
}

}  // namespace
}  // namespace stomach_test
