// Level 9 played as a child plays it: from the level select through the story popup into the
// foot surgery, the five tools and the sticker panel by touches at screen points, up to the
// completion overlay and back to the level select, on the built asset pack; and the example
// script that does the same.
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "base/Geometry.h"
#include "foot/FootTables.h"
#include "foot/Foot_SurgeryView.h"
#include "menus/CompleteScreen.h"
#include "foot_example.h"
#include "play_fixture.h"
#include "scene/Sprite.h"

using namespace engine;
using namespace footsurgery;

namespace {

// The surgery scene squeezes its layer horizontally about the screen's centre.
constexpr float kSqueeze = 0.85f;

/// The screen point where a point of the squeezed layer shows.
Vec2 screen(const Vec2& p) { return Vec2(512 + (p.x - 512) * kSqueeze, p.y); }

/// The finger that puts tool `t`'s probe on `target`.
Vec2 fingerFor(int t, const Vec2& target) { return screen(target - kTools[t].probeOffset); }

class Foot9Playthrough : public play_test::PlayTest {
protected:
    Foot_SurgeryView* scene = nullptr;

    /// Finger down on tool `t`'s icon, then moved so that its probe lies on `target`.
    Vec2 pickAndReach(int t, const Vec2& target) {
        driver().down(screen(kTools[t].icon));
        const Vec2 finger = fingerFor(t, target);
        driver().move(finger);
        return finger;
    }
    /// `strokes` moves on the spot, `gap` seconds apart (the finger stays down).
    void strokes(const Vec2& finger, int count, double gap) {
        for (int s = 0; s < count; ++s) {
            driver().move(finger + Vec2(s % 2 ? 2.0f : -2.0f, 0));
            driver().advance(gap);
        }
    }
};

TEST_F(Foot9Playthrough, EveryToolAndTheStickersFromTheLevelSelectToTheCompletionOverlay) {
    ASSERT_TRUE(launchIntoLevel(9));
    scene = layer<Foot_SurgeryView>();
    ASSERT_NE(scene, nullptr);
    ASSERT_FLOAT_EQ(scene->getScaleX(), kSqueeze);  // the screen points below rely on it
    driver().advance(1.2);

    // The plucker grabs the thorn and rests on the foot; a tap on it pulls the thorn out.
    Vec2 finger = pickAndReach(Plucker, kThorn);
    driver().up(finger);
    driver().advance(2.1);
    EXPECT_FALSE(scene->thorn->isVisible());
    driver().tap(screen(kPluckerRest + Vec2(0.3f * 160, 0)));  // the middle of its 160-wide picture
    driver().advance(3.1);
    EXPECT_TRUE(scene->toolDone[Plucker]);
    EXPECT_TRUE(scene->thornRemoved);

    // The band-aid, now that the thorn is out: laid on, then tapped and peeled.
    finger = pickAndReach(BandAid, kBandage);
    driver().advance(2.1);
    driver().up(finger);
    EXPECT_TRUE(scene->bandage->isVisible());
    driver().tap(screen(kBandage));
    driver().advance(2.3);
    EXPECT_TRUE(scene->toolDone[BandAid]);

    // The dropper over the toe: two drops, the red injuries fade.
    finger = pickAndReach(Dropper, kRedInjuries[1]);
    driver().advance(3.1);
    driver().up(finger);
    EXPECT_TRUE(scene->toolDone[Dropper]);
    driver().advance(0.3);  // the injuries finish fading 3.3 s after the placing
    EXPECT_EQ(scene->redInjuries[1]->getOpacity(), 0);

    // A sticker on the foot, dragged up, then cleared.
    driver().tap(screen(Vec2(kStickerIcons[3].x + 2 * I5_Width, kStickerIcons[3].y)));
    EXPECT_EQ(scene->selectedSticker, 3);
    EXPECT_TRUE(scene->footSticker->isVisible());
    driver().drag(screen(kFootSticker), screen(Vec2(300, 400)), 0.3);
    EXPECT_NEAR(scene->footSticker->getPositionX(), 300, 0.01);
    EXPECT_NEAR(scene->footSticker->getPositionY(), 450, 0.01);  // 50 above the finger
    driver().tap(screen(Vec2(kClearButton.x + 2 * I5_Width, kClearButton.y)));
    EXPECT_FALSE(scene->footSticker->isVisible());
    driver().advance(1.1);

    // The tissue: five wipes at least 0.7 s apart.
    finger = pickAndReach(Tissue, kTissueWound);
    driver().advance(0.75);
    strokes(finger, 4, 0.75);
    driver().up(finger);
    driver().advance(1.1);
    EXPECT_TRUE(scene->toolDone[Tissue]);

    // The ice bowl over both blisters, five strokes each at least 1 s apart.
    finger = pickAndReach(IceBowl, kBlisters[1]);
    driver().advance(1.05);
    strokes(finger, 4, 1.05);
    finger = fingerFor(IceBowl, kBlisters[2]);
    strokes(finger, 5, 1.05);
    EXPECT_EQ(scene->blistersCleared, 2);
    EXPECT_TRUE(scene->toolDone[IceBowl]);
    EXPECT_EQ(scene->winLatched, 1);
    driver().up(finger);  // cut off by the 4 s lock of the win

    driver().advance(3.2);
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(scene->getChildByTag(SceneLayer::CompleteScreenTag), scene->completeScreen);
    for (int t = 1; t <= kToolCount; ++t) EXPECT_TRUE(scene->checkSigns[t]->isVisible()) << t;
    driver().advance(0.6);  // it slides down from above the screen
    driver().tap(screen(Vec2(670, 348)));
    ASSERT_TRUE(waitForScene("Level_Screen"));
    expectNoMissingAssets();
    // Only sounds that play are stopped (the voice and tool ids start at 0).
    for (const auto& line : driver().traceOf("sound")) EXPECT_NE(line, "stop id=0");
}

TEST(Foot9Example, TheScriptPlaysFromLaunchToTheOverlayAndBack) {
    foot_play::expectExamplePlays("foot9-playthrough.txt");
}

}  // namespace
