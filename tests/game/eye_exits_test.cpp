// The eye clinic's ways out: taken once whatever else comes in the same frame, through the
// transition each one names, with nothing of the scene left starting after it; and a touch the
// system takes away ends like a lift.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../support/exit_checks.h"
#include "eye/Eye_complated_Screen.h"
#include "eye/Velmira_drop_clean.h"
#include "eye/Velmira_drop_clean_three.h"
#include "eye/Velmira_drop_clean_tow.h"
#include "eye/Velmira_eye_direct_ortho.h"
#include "eye/Velmira_eye_exam.h"
#include "eye/Velmira_eye_frame.h"
#include "eye/Velmira_eye_laser.h"
#include "eye_fixture.h"
#include "scene/ProgressTimer.h"
#include "scene/Scene.h"
#include "scene/SkeletonNode.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace {

// Adds to the shared fixture input that waits for the next frame, so a test can put two ways out
// into one frame, and a check of the transition that runs after a request. Tests read the scenes'
// members directly, so renaming a button or a counter breaks them.
class EyeExits : public eye_test::EyeTest {
protected:
    static Treat_ment_board* boardOf(EyeScene* scene) { return scene->board; }
    /// Queues a tap at `point` for the next frame (no frame runs).
    void queueTap(const Vec2& point, int id = 0) { driver().queueTap(point, id); }
    void queueBack() { driver().queueBack(); }
    /// The running scene is the 0.25 s white round fade (or, when not `fade`, no transition).
    void expectTransition(bool fade) {
        // While a transition runs, the director's running scene is the transition itself, not the
        // scene it brings in. So this has to be called before the 0.25 s are over; later the cast
        // gives null.
        auto* round = dynamic_cast<TransitionRoundFade*>(driver().runningScene());
        if (!fade) {
            // Tests for the base class, so a transition of another kind fails here too, not just a
            // round fade.
            EXPECT_EQ(dynamic_cast<TransitionScene*>(driver().runningScene()), nullptr) << "a direct replacement";
            return;
        }
        // An ASSERT leaves just this helper, which spares the reads below a null pointer; the
        // calling test goes on with its next line.
        ASSERT_NE(round, nullptr) << "no round fade";
        EXPECT_FLOAT_EQ(round->getDuration(), 0.25f);
        const Color4B colour = round->getColor4B();
        EXPECT_EQ((std::vector<int>{colour.r, colour.g, colour.b}), (std::vector<int>{255, 255, 255}));
    }
};

// ---------------------------------------------------------------------------------------------
// Two ways out inside one frame

struct Way {
    const char* name;
    // Takes the scene as an argument because each pair opens a new one; the button's place is
    // looked up when the input is queued, not when the table is built.
    std::function<void(EyeScene*)> queue;
    const char* target;
    // Whether this way out plays the button click. The back key is silent, so the click count also
    // tells which of the two inputs was acted on.
    bool click;
};

TEST_F(EyeExits, TwoWaysOutInOneFrameLeaveOnceForTheFirst) {
    const Way home{"home", [this](EyeScene* s) { queueTap(at(s->homeButton)); }, "Level_Screen", true};
    // Touch id 1 beside the first tap's 0 makes this a second finger on the same button, not a
    // repeat by the first.
    const Way secondFinger{"home, a second finger",
                           [this](EyeScene* s) { queueTap(at(s->homeButton), 1); }, "Level_Screen", true};
    const Way back{"back", [this](EyeScene*) { queueBack(); }, "Level_Screen", false};
    // Needs the board to be up, since it reads through the scene's board pointer; use it with
    // BoardUp only.
    const Way next{"next",
                   [this](EyeScene* s) { queueTap(at(boardOf(s)->nextButton)); },
                   "Eye_complated_Screen", true};
    // The cast is unchecked, so this way and replay may be paired only under EndScene, where the
    // scene really is an Eye_complated_Screen.
    const Way menu{"menu",
                   [this](EyeScene* s) { queueTap(at(static_cast<Eye_complated_Screen*>(s)->menuButton)); },
                   "Level_Screen", true};
    const Way replay{"replay",
                     [this](EyeScene* s) { queueTap(at(static_cast<Eye_complated_Screen*>(s)->replayButton)); },
                     "Story_view", true};
    enum Setting { InAScene, BoardUp, EndScene };
    struct Pair {
        Setting setting;
        Way first, second;
    };
    // Different ways out are tried in both orders, so that a fixed preference for one of them
    // cannot pass for "the first wins". Home is not paired with the board's next button, as the
    // board's backdrop covers home.
    const Pair pairs[] = {
        {InAScene, home, back},     {InAScene, back, home},   {InAScene, home, secondFinger},
        {BoardUp, next, back},      {BoardUp, back, next},
        {EndScene, menu, replay},   {EndScene, replay, menu}, {EndScene, menu, back},
        {EndScene, back, menu},     {EndScene, replay, back}, {EndScene, back, replay},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << p.first.name << ", then " << p.second.name);
        EyeScene* scene = nullptr;
        if (p.setting == EndScene) {
            scene = open<Eye_complated_Screen>();
            driver().advance(1.1);  // the back key from 1.0 s
        } else {
            auto* frameScene = openPastTheLock<Velmira_eye_frame>();
            scene = frameScene;
            if (p.setting == BoardUp) {
                // The done button brings up the board; 1.8 s lets it arrive and input come on
                // again before its next button is tapped.
                driver().tap(at(frameScene->doneButton));
                driver().advance(1.8);
                ASSERT_NE(scene->board, nullptr);
            }
        }
        // Drops what opening the scene and the board has recorded, so the exact lists below hold
        // the exit alone.
        clearRecords();
        p.first.queue(scene);
        p.second.queue(scene);
        // One frame delivers both queued inputs. The second after it covers the slowest exit, the
        // end scene's menu with 0.2 s of delay and 0.25 s of fade, and leaves time for a wrong
        // second exit to show.
        driver().frames(1);
        driver().advance(1.0);
        // Comparing with a one-entry list checks two things at once: that the scene changed once,
        // and that it went where the first input leads.
        EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{p.first.target});
        EXPECT_EQ(screens(), std::vector<std::string>{std::string(SceneLayer::kScreenPrefix) + p.first.target});
        // Home then back gives one click; back then home gives none, so a button tapped after the
        // exit was taken must stay silent as well.
        EXPECT_EQ(timesPlayed("Tap Button.mp3"), p.first.click ? 1 : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Each way out's transition

TEST_F(EyeExits, EveryWayOutTakesItsOwnTransition) {
    struct Case {
        const char* name;
        std::function<void()> leave;  // ends in the frame the change was requested
        double delay;                          // seconds from then to the replacement
        bool fade;
        const char* target;
    };
    const Case cases[] = {
        {"home",
         [this] { driver().tap(at(openPastTheLock<Velmira_eye_laser>()->homeButton)); }, 0, true,
         "Level_Screen"},
        {"back", [this] {
             openPastTheLock<Velmira_eye_laser>();
             driver().back();
         }, 0, true, "Level_Screen"},
        {"the girl seated",
         [this] {
             // Uses open() and its own wait because this scene's start lock lasts 4.5 s, longer
             // than openPastTheLock() allows for. The drag ends at x 600, y 300, inside the seat's
             // 400 to 750 by 165 to 515.
             auto* s = open<Velmira_drop_clean>();
             driver().advance(4.6);
             driver().drag(onScreen(s, Vec2(320, 300)), onScreen(s, Vec2(600, 300)), 0.1);
         },
         0.25, true, "Velmira_drop_clean_tow"},
        {"the sixth drop",
         [this] {
             auto* s = openPastTheLock<Velmira_drop_clean_tow>();
             // The background's opacity doubles as the record of dockings: 254 after the hand's
             // first, 253 after its second. With five drops counted as well, the next tap on the
             // ball is the sixth drop, without playing the scene up to there.
             s->background->setOpacity(253);
             s->dropCount = 5;
             driver().tap(at(s->dropBall));
         },
         0.25, true, "Velmira_drop_clean_three"},
        {"the end scene's menu", [this] { driver().tap(at(open<Eye_complated_Screen>()->menuButton)); },
         0.2, true, "Level_Screen"},
        {"the end scene's replay",
         [this] { driver().tap(at(open<Eye_complated_Screen>()->replayButton)); }, 0, true, "Story_view"},
        {"the end scene's back key",
         [this] {
             open<Eye_complated_Screen>();
             driver().advance(1.1);
             driver().back();
         },
         0, true, "Level_Screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leave();
        // A delayed exit is checked from both sides: for 0.25 s, no transition at once nor after
        // 0.20 s, then the fade at 0.25 s. An exit without delay must show its transition in the
        // very frame of the request.
        if (c.delay > 0) {
            EXPECT_EQ(dynamic_cast<TransitionScene*>(driver().runningScene()), nullptr) << "changed before its delay";
            driver().advance(c.delay - 0.05);
            EXPECT_EQ(dynamic_cast<TransitionScene*>(driver().runningScene()), nullptr) << "changed before its delay";
            driver().advance(0.05);
        }
        expectTransition(c.fade);
        // Outlasts the 0.25 s fade, so the running scene is the target again and not the
        // transition.
        driver().advance(0.3);
        EXPECT_EQ(driver().runningSceneClass(), c.target);
    }
}

TEST_F(EyeExits, TheBoardsNextTakesEachStepsTransition) {
    struct Hand { int step; const char* next; bool fade; };
    for (Hand h : {Hand{1, "Velmira_eye_sort_vision", false}, Hand{2, "Velmira_eye_direct_ortho", false},
                   Hand{3, "Velmira_eye_exam", true}, Hand{4, "Velmira_eye_color_blind", false},
                   Hand{5, "Velmira_eye_computer_check", false}, Hand{6, "Velmira_eye_laser", true},
                   Hand{7, "Velmira_eye_frame", true}, Hand{8, "Eye_complated_Screen", true}}) {
        SCOPED_TRACE(h.step);
        // One scene can carry the board for all eight steps, because the next scene follows from
        // the board's step and not from the scene beneath it.
        auto* scene = openPastTheLock<Velmira_eye_frame>();
        auto* board = Treat_ment_board::create();
        scene->addChild(board, 1001, SceneLayer::BoardTag);
        // Set before the board opens, since the rows it ticks depend on the step as well as the
        // scene its next button leads to.
        board->treatmentStep = h.step;
        board->open_layer();
        driver().advance(1.6);
        clearRecords();
        driver().tap(at(board->nextButton));
        // Must come straight after the tap: the board's next button has no delay, and a later
        // check could miss the fade.
        expectTransition(h.fade);
        EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1);
        driver().advance(0.4);
        EXPECT_EQ(driver().runningSceneClass(), h.next);
        EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{h.next});
    }
}

// ---------------------------------------------------------------------------------------------
// Nothing of the scene starts after its way out

// In the scenes entered through the round fade, the fade switches input on again at 0.25 s, so
// the back key works from 1.0 s, inside the 2.5 s start lock; the lock's end must not switch
// input on again inside the fade to the level select, where a second back key would leave twice.
TEST_F(EyeExits, TheStartLockEndingInsideTheFadeOutLetsNoSecondBackKeyThrough) {
    struct Entered { const char* name; Scene* (*create)(); };
    // The scenes that come in through the fade and have the 2.5 s lock. Velmira_drop_clean also
    // fades in, but its lock lasts 4.5 s and does not switch input off.
    const Entered scenes[] = {{"Velmira_drop_clean_tow", &Velmira_drop_clean_tow::createScene},
                              {"Velmira_drop_clean_three", &Velmira_drop_clean_three::createScene},
                              {"Velmira_eye_exam", &Velmira_eye_exam::createScene},
                              {"Velmira_eye_laser", &Velmira_eye_laser::createScene},
                              {"Velmira_eye_frame", &Velmira_eye_frame::createScene}};
    for (const Entered& e : scenes) {
        SCOPED_TRACE(e.name);
        launch();
        driver().frames(1);
        clearRecords();
        // The scene is put in by hand because open() replaces directly, and without the incoming
        // fade input would stay off until the lock ends.
        director()->replaceScene(TransitionRoundFade::create(0.25f, e.create(), Color3B::WHITE));
        driver().advance(2.4);
        ASSERT_EQ(driver().runningSceneClass(), e.name);
        // Timeline: this key at about 2.4 s starts a fade lasting to about 2.65 s, the lock ends
        // at 2.5 s, and the second key comes at about 2.55 s, still inside the fade.
        driver().back();
        driver().advance(0.15);  // the lock's end falls inside the fade
        driver().back();
        driver().advance(1.0);
        // The first entry is the scene's own arrival, recorded after the clearing; a second exit
        // would add a third.
        EXPECT_EQ(driver().sceneEntries(), (std::vector<std::string>{e.name, "Level_Screen"}));
    }
}

TEST_F(EyeExits, TheSixthDropsPendingBurstDiesWithTheScene) {
    auto* scene = openPastTheLock<Velmira_drop_clean_tow>();
    scene->background->setOpacity(253);
    scene->dropCount = 5;
    clearRecords();
    const double t = driver().now();
    driver().tap(at(scene->dropBall));
    driver().advance(1.5);
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"Velmira_drop_clean_three"});
    // The drop is heard; the burst due 0.5 s after it comes after the change at 0.25 s: never.
    const std::vector<std::string> played = playedSince(t);
    // Proves that the tap counted as a drop, so the missing burst below cannot come from a tap
    // that did nothing.
    EXPECT_EQ(std::count(played.begin(), played.end(), "drop.mp3"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Tool Complete 1.mp3"), 0);
}

TEST_F(EyeExits, DuringTheMenusDelayTheEndSceneStartsNothing) {
    auto* end = open<Eye_complated_Screen>();
    // The tap at 0.9 s puts the change at 1.1 s, so the scene is still running when its burst and
    // voice fall due at 1.0 s. The check at 1.2 s lies inside the fade, which ends at 1.35 s.
    driver().advance(0.9);
    clearRecords();
    const double t = driver().now();
    driver().tap(at(end->menuButton));
    driver().advance(0.3);  // the burst and the closing voice were due at 1.0 s
    EXPECT_EQ(playedSince(t), std::vector<std::string>{"Tap Button.mp3"});
    EXPECT_NE(dynamic_cast<TransitionRoundFade*>(driver().runningScene()), nullptr);
}

// The board's next button leaves the finished scene's voice running into the next scene.
TEST_F(EyeExits, TheBoardsNextLetsTheClosingVoiceRunOn) {
    auto* scene = openPastTheLock<Velmira_eye_direct_ortho>();
    AudioEngine::getInstance()->setClipLength("Nice job! Another stage done.mp3", 30);  // a real voice
    // One short stretch of light is then enough to finish the step and bring up the board with its
    // closing voice.
    scene->lightProgress->setPercentage(99);
    driver().down(at(scene->torchHand) + Vec2(0, -100));
    driver().move(onScreen(scene, Vec2(329, 348)));
    driver().advance(1.8);
    ASSERT_NE(boardUp(), nullptr);
    ASSERT_TRUE(playing("Nice job! Another stage done.mp3"));
    driver().tap(at(boardUp()->nextButton));
    // The back key, by contrast, stops every effect. The clip's 30 s outlast the whole test, so
    // silence here would mean that the button had cut it off.
    EXPECT_TRUE(playing("Nice job! Another stage done.mp3"));
    driver().advance(0.4);
    EXPECT_EQ(driver().runningSceneClass(), "Velmira_eye_exam");
}

// ---------------------------------------------------------------------------------------------
// A touch the system takes away

TEST_F(EyeExits, ACancelledDragEndsAsALift) {
    struct Held {
        const char* name;
        std::function<EyeScene*()> open;
        Vec2 grip;  // a screen point on the tool
    };
    const Held tools[] = {
        {"drop hand", [this] { return static_cast<EyeScene*>(openPastTheLock<Velmira_drop_clean_tow>()); }, {262, 450}},
        {"towel", [this] { return static_cast<EyeScene*>(openPastTheLock<Velmira_drop_clean_three>()); }, {182, 400}},
        {"torch", [this] { return static_cast<EyeScene*>(openPastTheLock<Velmira_eye_direct_ortho>()); }, {187, 300}},
        {"lens hand", [this] { return static_cast<EyeScene*>(openPastTheLock<Velmira_eye_exam>()); }, {222, 400}},
    };
    for (const Held& tool : tools) {
        SCOPED_TRACE(tool.name);
        EyeScene* scene = tool.open();
        driver().down(tool.grip);
        driver().move(tool.grip + Vec2(120, 60));
        // Kept in a variable because heldTool() is null once the touch ends, and the tool's
        // position is still needed after that.
        Node* held = scene->heldTool();
        ASSERT_NE(held, nullptr);
        EXPECT_FALSE(scene->homeButton->isVisible());
        const Vec2 where = held->getPosition();
        // Cancelled at the finger's last point, so a change in the tool's position can only come
        // from how the touch ended.
        driver().cancel(tool.grip + Vec2(120, 60));
        EXPECT_EQ(scene->heldTool(), nullptr);
        EXPECT_TRUE(scene->homeButton->isVisible());
        // Let go there, as by a lift: it rests where it was.
        driver().advance(0.6);
        EXPECT_EQ(held->getPosition(), where);
    }
}

TEST_F(EyeExits, TheGirlTakenAwayMidDragIsSeatedOrSentBackAsALiftWould) {
    struct Case { Vec2 finger; bool seated; };
    // The first point lies within the seat's 400 to 750 by 165 to 515; the second misses it both
    // ways, with x 300 too far left and y 600 too high.
    for (Case c : {Case{{500, 300}, true}, Case{{300, 600}, false}}) {
        SCOPED_TRACE(c.seated ? "over the seat" : "away from it");
        auto* scene = open<Velmira_drop_clean>();
        driver().advance(4.6);
        driver().down(onScreen(scene, Vec2(320, 300)));
        driver().move(onScreen(scene, c.finger));
        ASSERT_FALSE(scene->homeButton->isVisible());
        driver().cancel(onScreen(scene, c.finger));
        EXPECT_EQ(scene->dragging, 0);
        EXPECT_TRUE(scene->homeButton->isVisible());
        // Read before another frame runs: the cancel itself places the girl, either on the chair
        // or back at her starting point.
        EXPECT_EQ(scene->patient->getPosition(), c.seated ? Vec2(810, -370) : Vec2(320, -400));
        // Long enough for the 0.25 s before the change and the 0.25 s fade, so a seated girl's
        // next scene is already running by itself.
        driver().advance(0.6);
        EXPECT_EQ(driver().runningSceneClass(), c.seated ? "Velmira_drop_clean_tow" : "Velmira_drop_clean");
    }
}

}  // namespace
