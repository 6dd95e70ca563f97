// Level 2 played as a child plays it: from the title menu's play button through the level select
// and the story popup into the hand clinic, every tool by touches at screen points, up to the
// completion overlay and back to the level select, on the built asset pack.
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "base/Geometry.h"
#include "hand/MirelHandSurgeryPhase.h"
#include "menus/CompleteScreen.h"
#include "play_fixture.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// The menus and the hand clinic squeeze their layers horizontally about the screen's centre.
constexpr float kSqueeze = 0.8f;

/// The screen point where a point of a squeezed layer shows.
Vec2 screen(float x, float y) { return Vec2(512 + (x - 512) * kSqueeze, y); }
Vec2 screen(const Vec2& p) { return screen(p.x, p.y); }

// The fixture resets the game's globals, boots on the built pack and checks for leaks at the end;
// the touches themselves go to fixed screen points, so the layout is played as it shows.
class HandPlaythrough : public play_test::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        launch();
    }

    MirelHandSurgeryPhase* hand() { return layer<MirelHandSurgeryPhase>(); }

};

TEST_F(HandPlaythrough, EveryToolFromTheLevelSelectToTheCompletionOverlay) {
    // Title menu (input off for its first 2.5 s), then play: 246 - 130 in its squeezed layer.
    ASSERT_TRUE(waitForScene("Main_screen"));
    driver().advance(2.6);
    driver().tap(screen(246 - 130, 124));
    ASSERT_TRUE(waitForScene("Level_Screen"));
    driver().advance(1.6);
    driver().tap(screen(615, 657));  // the second thumbnail: the hand patient
    ASSERT_TRUE(waitForScene("Story_view"));
    EXPECT_EQ(which_level, 2);
    driver().advance(1.0);
    driver().tap(screen(893, 99));  // skip
    ASSERT_TRUE(waitForScene("MirelHandSurgeryPhase"));
    MirelHandSurgeryPhase* scene = hand();
    ASSERT_NE(scene, nullptr);
    ASSERT_FLOAT_EQ(scene->getScaleX(), kSqueeze);  // the screen points above and below rely on it
    EXPECT_TRUE(played("Her hand is badly injured Let's give her treatment to heel it.mp3"));
    driver().advance(3.2);  // the opening voice lock

    // Antiseptic: the dropper held over the wound lets two drops fall; input is off meanwhile.
    driver().down(screen(100, 120));
    driver().move(screen(400, 450));
    driver().move(screen(612, 680));
    driver().advance(4.0);
    driver().up(screen(612, 680));
    EXPECT_GE(scene->DropsUsed, 2);
    EXPECT_TRUE(played("drop.mp3"));
    driver().advance(1.0);  // the praise lock
    EXPECT_EQ(scene->dropperWound->getOpacity(), 0);

    // Towel: rubbed over its wound until it is wiped away.
    driver().down(screen(700, 120));
    driver().move(screen(760, 220));
    driver().rub(screen(760, 220), 16, 30, -1, 0, false);
    driver().up(screen(760, 220));
    driver().advance(2.6);
    EXPECT_EQ(scene->napkinUsed, 1);
    EXPECT_EQ(scene->napkinWound->getTag(), 999);

    // Plucker: its jaws reach the thorn, then a tap on the plucker pulls it out.
    driver().down(screen(500, 120));
    driver().move(screen(540, 490));
    driver().up(screen(540, 490));
    EXPECT_EQ(scene->thornHeld, 1);
    EXPECT_EQ(scene->plucker->getOpacity(), 254);
    driver().advance(1.2);
    driver().tap(screen(620 - 44 / 2, 500));
    driver().advance(3.0);
    EXPECT_EQ(scene->thorn->getTag(), 100);
    EXPECT_EQ(scene->plucker->getOpacity(), 255);
    EXPECT_TRUE(played("thorn pick.mp3"));

    // Bandage: laid on the cut now that the thorn is out, then tapped and peeled.
    driver().down(screen(300, 120));
    driver().move(screen(660, 190));
    driver().up(screen(660, 190));
    EXPECT_EQ(scene->bandUsed, 1);
    driver().advance(1.2);
    EXPECT_EQ(scene->peelReady, 1);
    driver().tap(screen(650, 280));
    driver().advance(2.6);
    EXPECT_EQ(scene->bandage->getTag(), 100);

    // Ice: the cube follows 50 left of and 50 above the finger over each of the six blisters.
    driver().down(screen(900, 100));
    for (Sprite* blister : scene->blisters) {
        const Vec2 finger = screen(blister->getPosition() + Vec2(50, -50));
        driver().move(finger);
        driver().rub(finger, 8, 26, -1, 0, false);
    }
    driver().advance(1.2);  // the last blister's follow-up, before the finger lifts
    EXPECT_EQ(scene->iceUsed, 6);
    EXPECT_EQ(scene->iceBowl->getTag(), 100);
    EXPECT_NE(scene->patient->getTag(), 999);  // the win waits for a touch end
    driver().up(screen(825, 515));

    // The win, noticed as the finger lifts; the overlay comes 3 s later.
    EXPECT_EQ(scene->patient->getTag(), 999);
    EXPECT_TRUE(played("Very good.. The job is done.mp3"));
    driver().advance(3.2);
    ASSERT_NE(driver().findByClass("CompleteScreen"), nullptr);
    driver().advance(0.6);  // it slides down from above the screen
    EXPECT_EQ(static_cast<Node*>(compObj_3), driver().findByClass("CompleteScreen"));
    EXPECT_EQ(compObj_3->getParent(), scene);
    EXPECT_EQ(compObj_3->getLocalZOrder(), 100);

    // Its menu button (670, 347 in the overlay, which rests 1 unit down in the squeezed layer).
    driver().tap(screen(670, 348));
    ASSERT_TRUE(waitForScene("Level_Screen"));
    driver().frames(2);
    EXPECT_EQ(compObj_3, nullptr);  // gone with the scene it was shown in

    expectNoMissingAssets();
}

}  // namespace
