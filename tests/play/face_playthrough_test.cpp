// Level 10 played as a child plays it: from the level select and the story popup into the
// face-wound surgery, the seven tools in their order by touches at screen points, up to the
// completion overlay and back to the level select, on the built asset pack.
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "base/Geometry.h"
#include "face/Cut_Wise_View.h"
#include "menus/CompleteScreen.h"
#include "play_fixture.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// The menus squeeze their layers to 0.8 about the screen's centre, the face scene to 0.85.
constexpr float kMenuSqueeze = 0.8f;
constexpr float kSqueeze = 0.85f;
// The tall-phone margin: slots near the edges sit 2 x 44 further out.
constexpr float kEdge = 88;

Vec2 menuScreen(float x, float y) { return Vec2(512 + (x - 512) * kMenuSqueeze, y); }
/// The screen point where a point of the face scene's layer shows.
Vec2 screen(float x, float y) { return Vec2(512 + (x - 512) * kSqueeze, y); }

class FacePlaythrough : public play_test::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        launch();
    }

    /// A tap-tool: a tap on its panel slot, then the bottle's 2 s opening.
    void tapSlot(float x, float y) {
        driver().tap(screen(x, y));
        driver().advance(2.1);
    }
};

TEST_F(FacePlaythrough, SevenToolsFromTheLevelSelectToTheCompletionOverlay) {
    ASSERT_TRUE(toTitle());
    ASSERT_TRUE(titleToLevelSelect());
    driver().tap(menuScreen(534, 135));  // the tenth thumbnail: the face patient
    ASSERT_TRUE(waitForScene("Story_view"));
    EXPECT_EQ(which_level, 10);
    driver().advance(1.0);
    driver().tap(menuScreen(893, 99));  // skip
    ASSERT_TRUE(waitForScene("Cut_Wise_View"));
    auto* scene = layer<Cut_Wise_View>();
    ASSERT_NE(scene, nullptr);
    ASSERT_FLOAT_EQ(scene->getScaleX(), kSqueeze);  // the screen points below rely on it
    driver().advance(1.1);  // the start lock
    EXPECT_TRUE(played("Place the oxygen mask.mp3"));

    // 1. The oxygen mask, from its slot at the bottom edge onto the face; the count-down runs 5 s.
    driver().down(screen(501, 25));
    driver().move(screen(500, 150));
    driver().move(screen(497, 246));
    driver().up(screen(497, 246));
    EXPECT_EQ(scene->dragTool[0]->getTag(), Cut_Wise_View::PlacedTag);
    EXPECT_TRUE(played("oxygen mask.mp3"));
    driver().advance(5.6);

    // 2. The antiseptic bottle flies onto the tray and opens.
    tapSlot(946 + kEdge, 271);

    // 3. The syringe into the bottle (its probe rides 10 right of and 135 below the finger), a
    // tap fills it; then onto the wound, a tap injects.
    driver().down(screen(81 - kEdge, 374));
    driver().move(screen(650, 450));
    driver().move(screen(702.67f, 470.08f));
    driver().up(screen(702.67f, 470.08f));
    driver().tap(screen(704.68f, 450.87f));
    driver().advance(1.5);
    EXPECT_TRUE(scene->stepDone[1]);
    driver().down(screen(81 - kEdge, 374));
    driver().move(screen(560, 460));
    driver().move(screen(584.86f, 460.1f));
    driver().up(screen(584.86f, 460.1f));
    driver().tap(screen(585.88f, 465.87f));
    driver().advance(1.0);
    EXPECT_TRUE(scene->stepDone[2]);

    // 4. The medicine bottle; 5. the cotton bud dipped in it (probe 95 below the finger), then
    // rubbed along the cut: fifty moves over the line clean it.
    tapSlot(947 + kEdge, 421);
    driver().down(screen(81 - kEdge, 518));
    driver().move(screen(700, 440));
    driver().move(screen(736.63f, 429.08f));
    driver().advance(1.8);
    driver().up(screen(736.63f, 429.08f));
    EXPECT_TRUE(scene->stepDone[3]);
    driver().down(screen(81 - kEdge, 518));
    driver().move(screen(596.86f, 418.1f));
    driver().rub(screen(596.86f, 418.1f), 3, 60, -1, 0, false);
    driver().up(screen(596.86f, 418.1f));
    EXPECT_TRUE(scene->stepDone[4]);
    driver().advance(0.5);  // the needle shows 0.3 s later
    ASSERT_TRUE(scene->needle->isVisible());

    // 6. The needle: eight stitches down the cut, its probe 80 right of and 50 above the finger,
    // each followed by a 0.7 s stab while the finger stays down.
    const Vec2 stitches[8] = {{620.82f, 373.02f}, {613.83f, 361.04f}, {605.85f, 349.06f}, {598.86f, 340.07f},
                              {589.87f, 328.09f}, {582.88f, 316.11f}, {575.9f, 305.13f},  {567.91f, 293.15f}};
    driver().down(screen(259.42f - kEdge, 514.79f));
    driver().move(screen(400, 400));
    for (const Vec2& point : stitches) {
        driver().move(screen(point.x - 80, point.y - 50));
        driver().advance(0.8);
    }
    driver().up(screen(488, 243));
    driver().advance(0.4);  // the needle's release locks touch for 0.3 s
    EXPECT_TRUE(scene->stepDone[5]);
    EXPECT_EQ(scene->count_var_niddle, 7);

    // 7. The drops bottle; the dropper filled in it (probe 82 below the finger) floats over the
    // face, and three taps give three drops.
    tapSlot(949 + kEdge, 565);
    driver().down(screen(79 - kEdge, 230));
    driver().move(screen(700, 400));
    driver().move(screen(719.66f, 408.1f));
    driver().advance(1.0);
    driver().up(screen(719.66f, 408.1f));
    EXPECT_TRUE(scene->stepDone[6]);
    for (int drop = 0; drop < 3; ++drop) {
        driver().tap(screen(394.19f, 499.81f));
        driver().advance(0.9);
    }
    EXPECT_TRUE(scene->stepDone[7]);
    driver().advance(2.0);  // "Good work" and the mask's voice keep the handlers idle

    // The mask once more; its probe is a tenth of its size now.
    driver().down(screen(501, 25));
    driver().move(screen(500, 150));
    driver().move(screen(497.03f, 246.14f));
    driver().up(screen(497.03f, 246.14f));
    EXPECT_TRUE(scene->stepDone[0]);
    driver().advance(7.1);
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_TRUE(scene->isLevelComplete);
    EXPECT_EQ(static_cast<Node*>(scene->completeScreen), driver().findByClass("CompleteScreen"));
    EXPECT_TRUE(played("her face looks beautiful thank you so much for your help.mp3"));
    for (Sprite* tick : scene->checkTick) EXPECT_TRUE(tick->isVisible());
    driver().advance(0.6);  // it slides down from above

    // Its menu button (670, 347 in the overlay, which rests 1 unit down in the squeezed layer).
    driver().tap(screen(670, 348));
    ASSERT_TRUE(waitForScene("Level_Screen"));
    expectNoMissingAssets();
}

}  // namespace
