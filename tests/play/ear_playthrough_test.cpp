// Level 1 played as a child plays it: from the level select through the story popup into the ear
// clinic, the ear tap and all ten tools by touches at screen points, up to the completion overlay
// and back to the level select, on the built asset pack.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "ear/Ear_surgeryView.h"
#include "menus/CompleteScreen.h"
#include "play_fixture.h"
#include "scene/Layer.h"
#include "scene/MenuItemImage.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// The ear scene squeezes its layer horizontally about the screen's centre.
constexpr float kSqueeze = 0.85f;

/// The screen point where a design point of the squeezed layer shows.
Vec2 screen(float x, float y) { return Vec2(512 + (x - 512) * kSqueeze, y); }
Vec2 screen(const Vec2& p) { return screen(p.x, p.y); }

// Panel icons (design units); icons 8 and 9 have their centres below the screen, so they are
// touched where their pictures reach into it.
const Vec2 kIcon[11] = {{},         {284, 61}, {451, 121}, {592, 111}, {704, 104}, {339, 98},
                        {528, 112}, {694, 116}, {323, 20},  {553, 20},  {707, 96}};
const Vec2 kNext{843, 72};

class EarPlaythrough : public play_test::PlayTest {
protected:
    Ear_surgeryView* ear() { return layer<Ear_surgeryView>(); }

    /// The finger glides from where it is to `to` (design units), a move a frame.
    void glide(const Vec2& from, const Vec2& to, int steps = 12) {
        for (int i = 1; i <= steps; ++i) driver().move(screen(from + (to - from) * (static_cast<float>(i) / steps)));
    }
    /// The finger stays on `at`, trembling a little, for `seconds` (every frame a move).
    void hold(const Vec2& at, double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) driver().move(screen(at + Vec2(i % 2 ? 2.0f : -2.0f, 0)));
    }
    /// Picks the tool of panel icon `tool` up and carries it through `path` (touch points,
    /// design units), holding `dwell` seconds at each, then lifts the finger and waits `rest`.
    void useTool(int tool, std::initializer_list<Vec2> path, double dwell = 0.2, double rest = 1.2) {
        Vec2 at = kIcon[tool];
        driver().down(screen(at));
        ASSERT_EQ(ear()->currentTool, tool) << "tool " << tool << " was not picked up";
        for (const Vec2& next : path) {
            glide(at, next);
            hold(next, dwell);
            at = next;
        }
        driver().up(screen(at));
        driver().advance(rest);
    }
    /// Drags the magnifier from where it is so that its box covers `target` (design units).
    void lensOver(const Vec2& target) {
        Ear_surgeryView* scene = ear();
        const Vec2 from = scene->lens->getPosition();
        const Vec2 to = target - Vec2(30, 0);
        driver().down(screen(from));
        ASSERT_EQ(scene->lens->getTag(), Ear_surgeryView::DoneTag) << "the lens was not grabbed";
        glide(from, to);
        driver().up(screen(to));
        driver().frames(2);
    }
    /// Turns the panel a page forward.
    void nextPage() {
        driver().tap(screen(kNext));
        driver().advance(1.1);
    }
    /// Whether tool `tool` is ticked in the checklist.
    bool ticked(int tool) { return ear()->toolDone[tool] && ear()->checkSigns[tool]->isVisible(); }
};

TEST_F(EarPlaythrough, EveryToolFromTheLevelSelectToTheCompletionOverlay) {
    ASSERT_TRUE(launchIntoLevel(1));
    Ear_surgeryView* scene = ear();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(which_level, 1);
    EXPECT_FLOAT_EQ(scene->getScaleX(), kSqueeze);
    driver().advance(1.2);

    // The ear is tapped and comes close; its targets appear 1.1 s later.
    driver().tap(screen(473, 304));
    EXPECT_EQ(scene->bigEar->getTag(), Ear_surgeryView::DoneTag);
    driver().advance(1.3);
    EXPECT_EQ(scene->toolIcons[1]->getOpacity(), 255);
    EXPECT_TRUE(scene->hairs[1]->isVisible());

    // Page 0. The blower's tip (+50, +130) blows the two germs away and opens the panel.
    useTool(1, {{381, 296}, {295, 360}}, 0.4);
    EXPECT_TRUE(ticked(1));
    EXPECT_EQ(scene->nextButton->getOpacity(), 255);
    // The scissors' tip (-40, +120) cuts the four hairs.
    useTool(2, {{231, 415}, {244, 190}, {601, 368}, {627, 184}}, 0.2, 0.2);
    driver().advance(1.0);
    EXPECT_TRUE(ticked(2));
    // The ear bud's tip (0, +140) rubs each green dust five times, a rub a second.
    useTool(3, {{393, 227}, {462, 145}, {243, 283}, {498, 309}}, 4.3);
    EXPECT_TRUE(ticked(3));
    // The tweezers' tip (-135, 0) plucks one germ a time and goes home with it.
    useTool(4, {{657, 216}}, 0.1);
    useTool(4, {{500, 295}}, 0.1);
    useTool(4, {{608, 363}}, 0.1);
    EXPECT_TRUE(ticked(4));
    EXPECT_TRUE(scene->nextPulsing) << "Next breathes once the ear's four tools are done";

    // Page 1. The pump pouch's tip (+70, +70) drains the water.
    nextPage();
    EXPECT_EQ(scene->panelPage, 1);
    useTool(5, {{371, 230}}, 1.3);
    EXPECT_TRUE(ticked(5));
    EXPECT_LT(scene->waterBar->getPercentage(), 100);
    // The dropper's tip (0, -140) parks it over a red spot; a tap on it lets the drop fall.
    useTool(6, {{306, 493}}, 0.1);
    EXPECT_EQ(scene->dropSpot, 1);
    driver().tap(screen(305, 480));
    driver().advance(2.2);
    useTool(6, {{381, 612}}, 0.1);
    EXPECT_EQ(scene->dropSpot, 2);
    driver().tap(screen(379, 600));
    driver().advance(2.2);
    EXPECT_TRUE(ticked(6));
    // The injection's tip (-115, +25) injects each mark.
    useTool(7, {{551, 182}}, 0.1, 1.6);
    useTool(7, {{408, 424}}, 0.1, 1.6);
    useTool(7, {{558, 458}}, 0.1, 2.2);
    EXPECT_TRUE(ticked(7));

    // Page 2. The zoom tool's tip (+100, +250) on the ear canal opens the magnified view.
    nextPage();
    EXPECT_EQ(scene->panelPage, 2);
    useTool(8, {{393, 110}}, 0.1);
    EXPECT_TRUE(ticked(8));
    ASSERT_TRUE(scene->zoomLayer->isVisible());

    // The laser's tip (+140, +140) kills each germ under the magnifier.
    const Vec2 germs[] = {{204, 612}, {771, 620}, {178, 315}, {796, 312}};
    for (const Vec2& germ : germs) {
        lensOver(germ);
        useTool(9, {germ - Vec2(140, 140)}, 0.7, 1.2);
    }
    driver().advance(0.6);
    EXPECT_TRUE(ticked(9));

    // The cream tube's tip (0, -160) creams each wound under the magnifier.
    const Vec2 wounds[] = {{302, 591}, {622, 578}, {326, 373}, {565, 386}};
    for (const Vec2& wound : wounds) {
        lensOver(wound);
        useTool(10, {wound + Vec2(0, 160)}, 0.1, 1.2);
    }
    driver().advance(0.6);
    EXPECT_TRUE(ticked(10));

    // All ten done: the finale voice, then the overlay 3.2 s later.
    EXPECT_EQ(scene->levelFinished, 1);
    for (int tool = 1; tool <= 10; ++tool) EXPECT_TRUE(ticked(tool)) << "tool " << tool;
    driver().advance(3.3);
    auto* overlay = dynamic_cast<CompleteScreen*>(scene->getChildByTag(SceneLayer::CompleteScreenTag));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 500);
    EXPECT_EQ(scene->completeShown, 1);

    // Its menu button leads back to the level select.
    driver().advance(0.6);
    driver().tap(screenPointOf(overlay->menuButton));
    EXPECT_TRUE(waitForScene("Level_Screen"));
    expectNoMissingAssets();
}

}  // namespace
