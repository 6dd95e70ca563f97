// The frame the eye scenes share: the start lock over the home button and the back key, the
// progress board's ticks and hand-overs, the back key behind the board and the answer shuffle.
#include <algorithm>
#include <array>
#include <set>

#include "eye/Eye_complated_Screen.h"
#include "eye/Velmira_drop_clean.h"
#include "eye/Velmira_drop_clean_three.h"
#include "eye/Velmira_drop_clean_tow.h"
#include "eye/Velmira_eye_color_blind.h"
#include "eye/Velmira_eye_computer_check.h"
#include "eye/Velmira_eye_direct_ortho.h"
#include "eye/Velmira_eye_exam.h"
#include "eye/Velmira_eye_frame.h"
#include "eye/Velmira_eye_laser.h"
#include "eye/Velmira_eye_sort_vision.h"
#include "eye_fixture.h"
#include "scene/Scene.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sounds.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace {

struct EyeSceneCase {
    const char* name;
    Scene* (*create)();
    double lock;    // seconds of the start lock
    bool fadingIn;  // entered through the round fade in play
};

const EyeSceneCase kScenes[] = {
    {"Velmira_drop_clean", &Velmira_drop_clean::createScene, 4.5, true},
    {"Velmira_drop_clean_tow", &Velmira_drop_clean_tow::createScene, 2.5, true},
    {"Velmira_drop_clean_three", &Velmira_drop_clean_three::createScene, 2.5, true},
    {"Velmira_eye_sort_vision", &Velmira_eye_sort_vision::createScene, 2.5, false},
    {"Velmira_eye_direct_ortho", &Velmira_eye_direct_ortho::createScene, 2.5, false},
    {"Velmira_eye_exam", &Velmira_eye_exam::createScene, 2.5, true},
    {"Velmira_eye_color_blind", &Velmira_eye_color_blind::createScene, 2.5, false},
    {"Velmira_eye_computer_check", &Velmira_eye_computer_check::createScene, 2.5, false},
    {"Velmira_eye_laser", &Velmira_eye_laser::createScene, 2.5, true},
    {"Velmira_eye_frame", &Velmira_eye_frame::createScene, 2.5, true},
};

class EyeFrame : public eye_test::EyeTest {
protected:
    /// The scene entered as play enters it: through the 0.25 s white round fade, or directly.
    EyeScene* openCase(const EyeSceneCase& c) {
        launch();
        Scene* scene = c.create();
        director()->replaceScene(c.fadingIn ? TransitionRoundFade::create(0.25f, scene, Color3B::WHITE) : scene);
        driver().frames(1);

        return dynamic_cast<EyeScene*>(driver().findByClass(c.name));
    }
};

TEST_F(EyeFrame, TheHomeButtonWaitsForTheStartLockThenLeadsToTheLevelSelect) {
    for (const EyeSceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        EyeScene* scene = openCase(c);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(which_level, 6);
        EXPECT_EQ(scene->getLocalZOrder(), 0);
        driver().advance(c.lock - 0.5);
        driver().tap(at(scene->homeButton));
        driver().advance(0.3);
        EXPECT_EQ(driver().runningSceneClass(), c.name) << "a tap inside the start lock left the scene";
        driver().advance(0.6);
        driver().tap(at(scene->homeButton));
        driver().advance(0.5);
        EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
        // The reward layers went with their scenes; no global still names one.
        for (ParticleSetup* global : {eye_drop_two, eye_drop_three, eye_sort_vision, eye_ortho, eye_exam,
                                      eye_color_blind, eye_color_computer, eye_laser, eye_frame})
            EXPECT_EQ(global, nullptr);
    }
}

TEST_F(EyeFrame, TheBackKeyWorksOnceInputIsOnAndStopsTheVoices) {
    for (const EyeSceneCase& c : kScenes) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(openCase(c), nullptr);
        // The key listener comes at 1.0 s. The first scene does not switch input off, and the fade
        // that brings a scene in switches it on again at its end: there the key works from 1.0 s.
        // In the scenes entered directly the start lock keeps it off until 2.5 s.
        const double keyFrom = c.fadingIn ? 1.0 : 2.5;
        driver().advance(keyFrom - 0.3);
        driver().back();
        driver().advance(0.5);
        EXPECT_EQ(driver().runningSceneClass(), c.name);
        driver().advance(0.3);
        const int stops = timesAllStopped();
        driver().back();
        EXPECT_EQ(timesAllStopped(), stops + 1);
        EXPECT_NE(dynamic_cast<TransitionRoundFade*>(driver().runningScene()), nullptr);
        driver().advance(0.5);
        EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    }
}

// The board over a scene of ours, opened at `step`; the rows are checked once it has ticked.
class BoardTicks : public EyeFrame {
protected:
    Treat_ment_board* openBoard(int step) {
        auto* scene = openPastTheLock<Velmira_eye_frame>();
        auto* board = Treat_ment_board::create();
        scene->addChild(board, 1001, SceneLayer::BoardTag);
        board->treatmentStep = step;
        board->open_layer();
        driver().advance(1.6);
        return board;
    }
};

TEST_F(BoardTicks, RowsUpToTheStepAreTickedAndTheNewRowPopsIn) {
    for (int step : {1, 2, 5, 8}) {
        SCOPED_TRACE(step);
        Treat_ment_board* board = openBoard(step);
        for (int row = 1; row <= 8; ++row) {
            const float expected = row <= step ? 1.0f : 0.0f;
            EXPECT_FLOAT_EQ(board->tickFirst[row]->getScaleX(), expected) << "row " << row;
            EXPECT_FLOAT_EQ(board->tickSecond[row]->getScaleY(), expected) << "row " << row;
        }
        EXPECT_FLOAT_EQ(board->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(board->getScaleY(), (step == 2 || step == 5) ? 0.9f : 1.0f);
    }
}

TEST_F(BoardTicks, AStepOutsideOneToEightTicksNothingAndOpensNothing) {
    for (int step : {0, -1, 9, 19, 20, 1000}) {
        SCOPED_TRACE(step);
        Treat_ment_board* board = openBoard(step);
        for (int row = 1; row <= 8; ++row) EXPECT_FLOAT_EQ(board->tickFirst[row]->getScaleX(), 0.0f);
        board->navigate();
        driver().advance(0.5);
        EXPECT_EQ(driver().runningSceneClass(), "Velmira_eye_frame");
    }
}

TEST_F(BoardTicks, TheMenuPicturePulsesTheNextButtonAndStays) {
    Treat_ment_board* board = openBoard(3);
    const int clicks = timesPlayed("Tap Button.mp3");
    driver().tap(at(board->menuButton));
    EXPECT_NE(board->nextButton->getActionByTag(PulseActionTag), nullptr);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), clicks + 1);
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Velmira_eye_frame");
}

TEST_F(BoardTicks, TheNextButtonOpensTheNextSceneByStep) {
    struct Hand { int step; const char* next; bool fade; };
    for (Hand h : {Hand{1, "Velmira_eye_sort_vision", false}, Hand{3, "Velmira_eye_exam", true},
                   Hand{5, "Velmira_eye_computer_check", false}, Hand{7, "Velmira_eye_frame", true},
                   Hand{8, "Eye_complated_Screen", true}}) {
        SCOPED_TRACE(h.step);
        Treat_ment_board* board = openBoard(h.step);
        driver().tap(at(board->nextButton));
        EXPECT_EQ(dynamic_cast<TransitionRoundFade*>(driver().runningScene()) != nullptr, h.fade);
        driver().advance(0.4);
        EXPECT_EQ(driver().runningSceneClass(), h.next);
    }
}

TEST_F(EyeFrame, BehindTheBoardTapsDoNothingButTheBackKeyLeaves) {
    auto* scene = openPastTheLock<Velmira_eye_frame>();
    driver().tap(at(scene->doneButton));
    EXPECT_FALSE(dispatchOn());
    driver().advance(1.8);
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_TRUE(dispatchOn());
    driver().tap(at(scene->homeButton));  // under the board's backdrop
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Velmira_eye_frame");
    driver().back();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST(EyeShuffle, ShortListsStayAndLongerOnesBecomeEveryPermutation) {
    std::array<int, 3> one{0, 7, 9};
    EyeScene::shuffle(one.data(), 1);
    EXPECT_EQ(one[1], 7);
    EyeScene::shuffle(one.data(), 0);
    EXPECT_EQ(one[1], 7);
    // Every entry, the last one included, reaches every position.
    std::set<std::pair<int, int>> seen;
    for (int run = 0; run < 300; ++run) {
        std::array<int, 6> a{};
        EyeScene::fillShuffled(a.data(), 5, 11);
        std::array<int, 5> sorted{a[1], a[2], a[3], a[4], a[5]};
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::array<int, 5>{1, 2, 3, 4, 5}));
        for (int i = 1; i <= 5; ++i) seen.insert({i, a[i]});
    }
    EXPECT_EQ(seen.size(), 25u);
}

}  // namespace
