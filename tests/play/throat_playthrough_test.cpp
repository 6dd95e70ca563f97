// Level 5 played as a child plays it: from the level select through the story popup into the
// throat clinic, its start screen, every tool by touches at screen points (the zoom view with its
// lamp included), up to the completion overlay and back to the level select, on the built pack.
#include <gtest/gtest.h>

#include <string>

#include "base/Geometry.h"
#include "menus/CompleteScreen.h"
#include "play_fixture.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "throat/Throat_doctor_view.h"

using namespace engine;

namespace {

// The play field squeezes its layer horizontally about the screen's centre; the start screen does not.
constexpr float kSqueeze = 0.8f;

/// The screen point where a point of the squeezed play field shows.
Vec2 screen(float x, float y) { return Vec2(512 + (x - 512) * kSqueeze, y); }
Vec2 screen(const Vec2& p) { return screen(p.x, p.y); }

class ThroatPlaythrough : public play_test::PlayTest {
protected:
    Throat_doctor_view* throat() { return layer<Throat_doctor_view>(); }

    /// A finger on a panel point, dragged to `to`, lifted there.
    void dragTool(const Vec2& panel, const Vec2& to) {
        driver().down(screen(panel));
        driver().move(screen(to));
        driver().up(screen(to));
    }
    /// The lamp taken from where it stands to `to` (kept above the height where it only slides).
    void moveLamp(const Vec2& to) {
        const Vec2 at(to.x, std::max(to.y, 420.0f));
        driver().down(screen(lamp));
        driver().move(screen(at));
        driver().move(screen(at));
        driver().up(screen(at));
        lamp = at;
        driver().advance(1.05);
    }

    Vec2 lamp{550, 350};
};

TEST_F(ThroatPlaythrough, EveryToolFromTheLevelSelectToTheCompletionOverlay) {
    launch();
    ASSERT_TRUE(toTitle());
    ASSERT_TRUE(titleToLevelSelect());
    ASSERT_TRUE(levelSelectToLevel(5));
    Throat_doctor_view* scene = throat();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(which_level, 5);

    // The start screen: the girl, the first two tools and the start button under its arrow.
    driver().advance(4.1);
    EXPECT_TRUE(played("Open the mouth .mp3"));
    driver().tap(Vec2(86, 122));
    driver().advance(1.05);
    ASSERT_EQ(scene->playAreaReady, 1);
    ASSERT_FLOAT_EQ(scene->getScaleX(), kSqueeze);  // the screen points below rely on it

    // Cotton bud: its tip 120 above the finger rubs each green patch away.
    driver().down(screen(377, 154));
    for (Vec2 patch : {Vec2(357, 436), Vec2(515, 400), Vec2(432, 399)}) {
        const Vec2 finger = screen(patch - Vec2(0, 120));
        driver().move(finger);
        driver().rub(finger, 3, 52, -1, 0, false);
    }
    driver().up(screen(432, 279));
    driver().advance(1.9);
    EXPECT_EQ(scene->toolDone[1], 1);
    EXPECT_TRUE(played("cotton bud.mp3"));

    // Plucker: its tip reaches each wobbling germ, where the germ is now.
    for (int g = 1; g <= 3; ++g) {
        dragTool(Vec2(626, 141), scene->germs[g]->getPosition() - Vec2(-12, 145));
        driver().advance(3.1);
    }
    EXPECT_EQ(scene->toolDone[2], 1);

    // Dropper, on the next page: a drop waits on each red spot until the dropper is tapped.
    driver().tap(screen(824, 106));
    driver().advance(1.05);
    for (Vec2 spot : {Vec2(440, 337), Vec2(533, 333)}) {
        dragTool(Vec2(378, 157), spot + Vec2(0, 60));
        EXPECT_EQ(scene->dropperWaiting, 1);
        driver().advance(1.05);
        driver().tap(screen(spot + Vec2(0, 150)));
        driver().advance(1.6);
    }
    driver().advance(1.3);
    EXPECT_EQ(scene->toolDone[3], 1);

    // Injection: its needle 150 above the finger at each of the three sites.
    for (Vec2 site : {Vec2(467, 399), Vec2(378, 432), Vec2(463, 323)}) {
        dragTool(Vec2(625, 138), site + Vec2(18, -150));
        driver().advance(2.0);  // the return and the completion test, whose hint picture slides away
    }
    driver().advance(1.3);
    EXPECT_EQ(scene->toolDone[4], 1);

    // Tool five, on the last page, held to the mouth: the zoom view opens.
    driver().tap(screen(824, 106));
    driver().advance(1.05);
    dragTool(Vec2(334, 60), Vec2(423, 257));
    driver().advance(1.4);
    ASSERT_EQ(scene->zoomOpen, 1);
    EXPECT_EQ(scene->toolDone[5], 1);

    // Machine: the lamp lights a bacterium, then the machine's probe destroys it.
    for (Vec2 bacterium : {Vec2(467, 399), Vec2(734, 527), Vec2(890, 390), Vec2(200, 576)}) {
        moveLamp(bacterium);
        dragTool(Vec2(563, 60), bacterium - Vec2(30, 160));
        driver().advance(1.3);
    }
    driver().advance(1.3);
    EXPECT_EQ(scene->toolDone[6], 1);
    EXPECT_TRUE(played("Laser Gun.mp3"));

    // Gel: the lamp lights a sore spot, then the gel treats it.
    for (Vec2 spot : {Vec2(200, 399), Vec2(500, 432), Vec2(850, 618), Vec2(481, 674)}) {
        moveLamp(spot);
        dragTool(Vec2(718, 150), spot + Vec2(140, 80));
        driver().advance(1.3);
    }
    EXPECT_EQ(scene->toolDone[7], 1);

    // The level ends by itself: the happy girl, then the overlay.
    driver().advance(1.5);
    EXPECT_EQ(scene->sceneDone, 1);
    EXPECT_TRUE(played("Eye_surgery_happy.mp3"));
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(static_cast<Node*>(scene->completeScreen), driver().findByClass("CompleteScreen"));
    for (int n = 1; n <= 7; ++n) EXPECT_TRUE(scene->tickMarks[n]->isVisible()) << "tick " << n;
    driver().advance(0.6);  // it slides down from above the screen

    // Its menu button (670, 347 in the overlay, which rests 1 unit down in the squeezed layer).
    driver().tap(screen(670, 348));
    ASSERT_TRUE(waitForScene("Level_Screen"));
    EXPECT_EQ(which_level, 0);
    std::printf("throat playthrough: %.1f s of game time\n", driver().now());

    expectNoMissingAssets();
}

}  // namespace
