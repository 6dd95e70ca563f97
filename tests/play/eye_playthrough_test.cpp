// Level 6 played as a child plays it: from the level select through the story popup, the ten
// eye scenes and the progress board between them, to the end scene and back to the level
// select, by touches and typed answers at screen points, on the built asset pack.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/Globals.h"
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
#include "moonclinic/Runner.h"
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

void EyePlaythrough::countTheFingers() {
    auto* scene = layer<Velmira_eye_sort_vision>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    // The child counts the fingers the hand shows: the picture of question q shows ans_ten[q].
    for (int q = 1; q <= 5; ++q) {
        ASSERT_EQ(scene->currentQuestion, q);
        answer(scene->ans_ten[q], screen(832, 455), screen(831, 359));
        EXPECT_EQ(scene->answerMarkers[q]->getFileName(), "EYE_blind_yes.png");
    }
    boardNext(2);
    ASSERT_TRUE(waitForScene("Velmira_eye_direct_ortho"));
}

void EyePlaythrough::lightBothEyes() {
    auto* scene = layer<Velmira_eye_direct_ortho>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    driver().down(screen(106, 300));
    ASSERT_EQ(scene->handHeld, 1);
    // The light falls 80 right of and 150 above the finger.
    wiggle(screen(329, 348), 50);
    EXPECT_FLOAT_EQ(scene->lightProgress->getPercentage(), 50);
    wiggle(screen(504, 348), 50);
    driver().up(screen(504, 348));
    boardNext(3);
    ASSERT_TRUE(waitForScene("Velmira_eye_exam"));
}

void EyePlaythrough::findTheLenses() {
    auto* scene = layer<Velmira_eye_exam>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    // Each lens is taken from the panel by the hand, then dropped into the opening whose probe
    // corner is (x, 350); the hand acts 100 above the finger.
    Vec2 hand(150, 400);
    auto lensIntoOpening = [&](int lens, float x) {
        const float lensX = scene->lensSprite[lens]->getPositionX();
        // Picked with an empty hand: the pick square lies 100 right of and 100 above the finger.
        const Vec2 pick(lensX - 150, 559);
        driver().down(screen(hand));
        driver().move(screen(pick));
        driver().up(screen(pick));
        ASSERT_EQ(scene->pickedLens, lens);
        driver().down(screen(pick.x, 600));
        driver().move(screen(x, 250));
        driver().up(screen(x, 250));
        hand = Vec2(x, 300);
        driver().advance(0.2);
    };
    lensIntoOpening(scene->ans_ten[1], 400);
    EXPECT_EQ(scene->background->getOpacity(), 254);
    lensIntoOpening(scene->ans_ten_2[1], 520);
    EXPECT_EQ(scene->sideBoard->getFileName(), "EYE_board_1.png");
    boardNext(4);
    ASSERT_TRUE(waitForScene("Velmira_eye_color_blind"));
}

void EyePlaythrough::readThePlates() {
    auto* scene = layer<Velmira_eye_color_blind>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    // Plate 3 is misread; the test goes on to the tenth plate either way.
    for (int p = 1; p <= 10; ++p) {
        ASSERT_EQ(scene->currentPlate, p);
        answer(p == 3 ? 0 : scene->ans_ten[p], screen(817, 441), screen(817, 351));
        EXPECT_EQ(scene->answerMarkers[p]->getFileName(), p == 3 ? "EYE_blind_no.png" : "EYE_blind_yes.png");
    }
    boardNext(5);
    ASSERT_TRUE(waitForScene("Velmira_eye_computer_check"));
}

void EyePlaythrough::alignThePoints() {
    auto* scene = layer<Velmira_eye_computer_check>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    auto press = [&](const Vec2& arrow, int times) {
        for (int i = 0; i < times; ++i) {
            driver().tap(screen(arrow));
            driver().advance(0.1);  // the hand's wiggle
        }
    };
    const Vec2 left(86, 178), right(183, 178), down(134, 126);
    press(left, 10);
    press(down, 27);
    EXPECT_EQ(scene->lensStep, 1);
    EXPECT_EQ(scene->leftLens->getPosition(), Vec2(342, 589));
    press(right, 9);
    press(down, 27);
    EXPECT_EQ(scene->lensStep, 2);
    boardNext(6);
    ASSERT_TRUE(waitForScene("Velmira_eye_laser"));
}

void EyePlaythrough::removeThePieces() {
    auto* scene = layer<Velmira_eye_laser>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    for (int i = 1; i <= Velmira_eye_laser::kPieces; ++i) {
        SkeletonSprite* piece = scene->laserPieces[i];
        driver().tap(scene->patient->convertToWorldSpace(piece->getPosition()));
        EXPECT_EQ(scene->removedCount, i);
        driver().advance(0.55);  // input is off for 0.5 s after a removal
    }
    EXPECT_FLOAT_EQ(scene->laserProgress->getPercentage(), 100);
    boardNext(7);
    ASSERT_TRUE(waitForScene("Velmira_eye_frame"));
}

void EyePlaythrough::chooseAFrame() {
    auto* scene = layer<Velmira_eye_frame>();
    ASSERT_NE(scene, nullptr);
    driver().advance(2.6);
    driver().tap(screen(840, 521));  // frame 3
    EXPECT_EQ(eye_frame_value, 3);
    driver().advance(0.5);
    driver().tap(screen(882, 64));  // Done
    boardNext(8);
    ASSERT_TRUE(waitForScene("Eye_complated_Screen"));
}

TEST_F(EyePlaythrough, EveryScene_FromTheLevelSelectToTheEndSceneAndBack) {
    ASSERT_TRUE(launchIntoLevel(6)) << "stuck at " << driver().runningSceneClass();
    EXPECT_EQ(which_level, 6);
    seatThePatient();
    giveTheDrops();
    wipeTheEyes();
    countTheFingers();
    lightBothEyes();
    findTheLenses();
    readThePlates();
    alignThePoints();
    removeThePieces();
    chooseAFrame();

    // The end scene: the girl wears frame 3; its menu button leads back to the level select,
    // which then answers the back key.
    auto* end = layer<Eye_complated_Screen>();
    ASSERT_NE(end, nullptr);
    driver().advance(1.5);
    EXPECT_TRUE(played("Now her eye are looks good, thanks for your help.mp3"));
    driver().tap(screen(882, 94));
    ASSERT_TRUE(waitForScene("Level_Screen"));
    EXPECT_EQ(eye_frame_value, 0);
    driver().advance(1.6);
    driver().back();
    EXPECT_TRUE(waitForScene("Main_screen")) << "the level select is frozen";
    expectNoMissingAssets();
}

// The example script plays the same road from the launch on a fresh data folder: it passes and
// names no missing asset.
TEST(EyeExample, PlaysFromTheLaunchToTheEndSceneAndBack) {
    play_test::resetGameGlobals();
    const std::string data = ::testing::TempDir() + "eye-example-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    std::istringstream in;
    std::ostringstream out, err;
    const int status = moonclinic::Runner::main(
        {"--data", data, std::string(MOONCLINIC_EXAMPLES) + "/eye-playthrough.txt"}, in, out, err);
    std::filesystem::remove_all(data);
    EXPECT_EQ(status, 0) << err.str();
    const std::string trace = out.str();
    EXPECT_EQ(trace.find("missing"), std::string::npos);
    for (const char* scene : {"Velmira_eye_frame", "Eye_complated_Screen"})
        EXPECT_NE(trace.find(std::string("scene ") + scene), std::string::npos) << scene;
    EXPECT_GT(trace.rfind("scene Main_screen"), trace.find("scene Eye_complated_Screen"));
}

}  // namespace
