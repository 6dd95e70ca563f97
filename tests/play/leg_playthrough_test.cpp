// Level 3 played as a child plays it: from the title menu's play button through the level select
// and the story popup into the leg clinic, the briefcase and every task by touches at screen
// points, up to the completion overlay and back to the level select, on the built asset pack.
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "base/Geometry.h"
#include "leg/Leg_ModelView.h"
#include "menus/CompleteScreen.h"
#include "play_fixture.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// The menus and the leg clinic squeeze their layers horizontally about the screen's centre.
constexpr float kSqueeze = 0.8f;

/// The screen point where a point of a squeezed layer shows.
Vec2 screen(float x, float y) { return Vec2(512 + (x - 512) * kSqueeze, y); }

class LegPlaythrough : public play_test::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        launch();
    }

    /// Finger down at `from`, one move to `to`, `moves` rubs about it, up.
    void dragAndRub(const Vec2& from, const Vec2& to, int moves) {
        driver().down(from);
        driver().move(to);
        if (moves > 0) driver().rub(to, 16, moves, -1, 0, false);
        driver().up(to);
    }
};

TEST_F(LegPlaythrough, EveryTaskFromTheLevelSelectToTheCompletionOverlay) {
    ASSERT_TRUE(waitForScene("Main_screen"));
    driver().advance(2.6);
    driver().tap(screen(246 - 130, 124));  // play
    ASSERT_TRUE(waitForScene("Level_Screen"));
    driver().advance(1.6);
    driver().tap(screen(256, 454));  // the third thumbnail: the leg patient
    ASSERT_TRUE(waitForScene("Story_view"));
    EXPECT_EQ(which_level, 3);
    driver().advance(1.0);
    driver().tap(screen(893, 99));  // skip
    ASSERT_TRUE(waitForScene("Leg_ModelView"));
    Leg_ModelView* scene = layer<Leg_ModelView>();
    ASSERT_NE(scene, nullptr);
    ASSERT_FLOAT_EQ(scene->getScaleX(), kSqueeze);  // the screen points below rely on it
    const double start = driver().now();

    // The intro: locked for 6.2 s, then the briefcase (83 - 3 x 44 in the layer).
    driver().advance(6.3);
    driver().tap(screen(83 - 132, 352));
    ASSERT_TRUE(scene->introDone);
    EXPECT_TRUE(played("Oh No! She got so many injuries in her leg,It's always good to help someone.mp3"));

    // Ice: the pack, 70 above the finger, rubbed over injury 1 until it is gone.
    dragAndRub(screen(719, 305), screen(306, 320), 250);
    ASSERT_TRUE(scene->taskDone[1]);

    // Thorns: the tweezers (70 left of and 40 above the finger) take the upper thorn; a tap on
    // the closed tweezers and a move pull it out. Then the lower one.
    dragAndRub(screen(705, 153), screen(486, 476), 0);
    ASSERT_EQ(scene->pickedThorn, 1);
    driver().advance(0.5);
    dragAndRub(screen(521, 557), screen(531, 557), 0);
    driver().advance(2.2);
    dragAndRub(screen(705, 153), screen(320, 312), 0);
    ASSERT_EQ(scene->pickedThorn, 2);
    driver().advance(0.5);
    dragAndRub(screen(353, 393), screen(363, 393), 0);
    driver().advance(2.2);
    ASSERT_TRUE(scene->taskDone[2]);
    EXPECT_TRUE(played("thorn pick.mp3"));

    // Tissue: its tip, 80 above the finger, rubbed over injury 2.
    dragAndRub(screen(907, 320), screen(217, 189), 250);
    ASSERT_TRUE(scene->taskDone[3]);

    // Antiseptic (its icon touched high, away from the band-aid's): injuries 5 and 7.
    dragAndRub(screen(520, 340), screen(349, 427), 250);
    dragAndRub(screen(520, 340), screen(217, 209), 250);
    ASSERT_TRUE(scene->taskDone[4]);

    // Band-aid (its icon touched low): laid on injury 6, then tapped.
    dragAndRub(screen(494, 190), screen(139, 170), 0);
    ASSERT_TRUE(scene->bandAidPlaced);
    driver().tap(screen(134, 212));
    driver().advance(1.2);
    ASSERT_TRUE(scene->taskDone[5]);
    EXPECT_TRUE(played("tape release.mp3"));

    // Syringe: its tip, 230 left of and 30 above the finger, at the injection place; then tapped.
    dragAndRub(screen(921, 152), screen(561, 420), 0);
    ASSERT_TRUE(scene->syringePlaced);
    driver().tap(screen(455, 394));
    ASSERT_TRUE(scene->taskDone[6]);

    // The curtain drops and the overlay comes 4.8 s after the tap.
    driver().advance(4.9);
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(static_cast<Node*>(scene->completeScreen), driver().findByClass("CompleteScreen"));
    EXPECT_TRUE(played("Amazing! You have done it.mp3"));
    std::printf("[ leg playthrough ] %.1f s of game time in the scene\n", driver().now() - start);
    driver().advance(0.6);  // it slides down from above the screen

    // Its menu button (670, 347 in the overlay, which rests 1 unit down in the squeezed layer).
    driver().tap(screen(670, 348));
    ASSERT_TRUE(waitForScene("Level_Screen"));

    expectNoMissingAssets();
}

}  // namespace
