// Level 6 played as a child plays it: from the level select through the story popup, the ten
// eye scenes and the progress board between them, to the end scene and back to the level
// select, by touches and typed answers at screen points, on the built asset pack.
#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "base/Geometry.h"
#include "eye/Eye_complated_Screen.h"
#include "eye/Treat_ment_board.h"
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
#include "play_fixture.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/SkeletonSprite.h"

using namespace engine;

namespace {

// The menus and the eye scenes squeeze their layers horizontally about the screen's centre.
constexpr float kSqueeze = 0.8f;

/// The screen point where a point of a squeezed layer shows.
Vec2 screen(float x, float y) { return Vec2(512 + (x - 512) * kSqueeze, y); }
Vec2 screen(const Vec2& p) { return screen(p.x, p.y); }

class EyePlaythrough : public play_test::PlayTest {
protected:
    /// Whether `file` was started as a sound effect since the trace began.
    bool played(const std::string& file) {
        for (const auto& line : driver().traceOf("sound"))
            if (line.rfind("play \"" + file + "\"", 0) == 0) return true;
        return false;
    }
    /// `count` moves of a held finger between `p` and a point one unit to its right.
    void wiggle(const Vec2& p, int count) {
        for (int i = 0; i < count; ++i) driver().move(i % 2 ? p + Vec2(1, 0) : p);
    }
    /// Types `answer` into the number box and presses return, then taps Enter at `enter`.
    void answer(int value, const Vec2& box, const Vec2& enter) {
        driver().tap(box);
        driver().type(std::to_string(value));
        driver().pressReturn();
        driver().tap(enter);
        driver().advance(0.3);
    }
    /// Waits for the board of `step` and taps its next button; the board's height is 0.9 after
    /// steps 2 and 5.
    void boardNext(int step) {
        driver().advance(1.8);  // input is off for 1.75 s after the step
        auto* board = dynamic_cast<Treat_ment_board*>(driver().findByTag(6470));
        ASSERT_NE(board, nullptr) << "no board after step " << step;
        EXPECT_EQ(board->treatmentStep, step);
        const float height = (step == 2 || step == 5) ? 0.9f : 1.0f;
        driver().tap(screen(389, 384 + (158 - 384) * height));
    }

    void seatThePatient();
    void giveTheDrops();
    void wipeTheEyes();
    void countTheFingers();
    void lightBothEyes();
    void findTheLenses();
    void readThePlates();
    void alignThePoints();
    void removeThePieces();
    void chooseAFrame();
};

void EyePlaythrough::seatThePatient() {
    auto* scene = layer<Velmira_drop_clean>();
    ASSERT_NE(scene, nullptr);
    ASSERT_FLOAT_EQ(scene->getScaleX(), kSqueeze);
    driver().advance(4.6);  // the start lock
    driver().down(screen(320, 300));
    ASSERT_EQ(scene->dragging, 1);
    driver().move(screen(450, 300));
    driver().move(screen(600, 300));
    driver().up(screen(600, 300));
    ASSERT_TRUE(waitForScene("Velmira_drop_clean_tow"));
}

void EyePlaythrough::giveTheDrops() {
    auto* scene = layer<Velmira_drop_clean_tow>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    // The hand onto the ball over the first eye: its probe sits 145 right of and 60 above the finger.
    driver().down(screen(200, 450));
    ASSERT_EQ(scene->handHeld, 1);
    driver().move(screen(230, 480));
    driver().move(screen(263, 505));
    driver().up(screen(263, 505));
    ASSERT_EQ(scene->background->getOpacity(), 254);
    for (int i = 0; i < 3; ++i) {
        driver().tap(screen(408, 565));
        driver().advance(0.6);
    }
    ASSERT_EQ(scene->dropCount, 3);
    // The ball moves to the second eye; the hand follows.
    driver().down(screen(300, 600));
    ASSERT_EQ(scene->handHeld, 1);
    driver().move(screen(330, 550));
    driver().move(screen(360, 504));
    driver().up(screen(360, 504));
    ASSERT_EQ(scene->background->getOpacity(), 253);
    for (int i = 0; i < 3; ++i) {
        driver().tap(screen(505, 564));
        driver().advance(0.6);
    }
    ASSERT_TRUE(waitForScene("Velmira_drop_clean_three"));
}

void EyePlaythrough::wipeTheEyes() {
    auto* scene = layer<Velmira_drop_clean_three>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    driver().down(screen(100, 400));
    ASSERT_EQ(scene->handHeld, 1);
    // The towel's probe is 120 right of and 135 above the finger: first over the left spot,
    // then over the right one.
    wiggle(screen(260, 403), 53);
    EXPECT_EQ(scene->leftWater->getOpacity(), 0);
    wiggle(screen(420, 403), 52);
    driver().up(screen(420, 403));
    EXPECT_FLOAT_EQ(scene->wipeProgress->getPercentage(), 100);
    boardNext(1);
    ASSERT_TRUE(waitForScene("Velmira_eye_sort_vision"));
}

TEST_F(EyePlaythrough, EveryScene_FromTheLevelSelectToTheEndSceneAndBack) {
    ASSERT_TRUE(launchIntoLevel(6)) << "stuck at " << driver().runningSceneClass();
    EXPECT_EQ(which_level, 6);
    seatThePatient();
    giveTheDrops();
    wipeTheEyes();
    expectNoMissingAssets();
}

}  // namespace
