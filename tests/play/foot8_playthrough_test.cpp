// Level 8 played as a child plays it: from the level select through the story popup into the
// sole scene, every tool by touches at screen points, in two orders, up to the completion overlay
// and back to the level select, on the built asset pack; and the example script that does the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globals.h"
#include "base/Geometry.h"
#include "foot/FootTables.h"
#include "foot/game_solemender_view.h"
#include "menus/CompleteScreen.h"
#include "foot_example.h"
#include "play_fixture.h"
#include "scene/Sprite.h"

using namespace engine;
using namespace sole;

namespace {

// The sole scene squeezes its layer horizontally about the screen's centre.
constexpr float kSqueeze = 0.8f;

/// The screen point where a point of the squeezed layer shows.
Vec2 screen(const Vec2& p) { return Vec2(512 + (p.x - 512) * kSqueeze, p.y); }

class Foot8Playthrough : public play_test::PlayTest {
protected:
    game_solemender_view* scene = nullptr;

    void enterLevel() {
        ASSERT_TRUE(launchIntoLevel(8));
        scene = layer<game_solemender_view>();
        ASSERT_NE(scene, nullptr);
        ASSERT_FLOAT_EQ(scene->getScaleX(), kSqueeze);  // the screen points below rely on it
        driver().advance(1.2);                          // the round fade, then the back key comes alive
    }

    /// Finger down on tool `t`'s panel place, then moved so that the part that treats lands on
    /// the centre of its injury: the held picture, or the probe of the ice bag and the powder.
    Vec2 pickAndReach(int t) {
        const Vec2 injuryAt = scene->injuryPos[kTools[t].injury];
        Vec2 lift = kDragOffset;
        if (t == IceBowl) lift = kTools[IceBowl].pickOffset;
        if (t == Powder) lift = kPowderProbeOffset;
        driver().down(screen(scene->toolHome[t]));
        const Vec2 finger = screen(injuryAt - lift);
        driver().move(finger);
        return finger;
    }

    /// Rubs `moves` move events around the finger, every one still over the injury.
    void rubOn(const Vec2& finger, int moves) { driver().rub(finger, 2, moves, -1, 0, false); }

    void germKiller() {
        const Vec2 finger = pickAndReach(GermKiller);
        driver().up(finger);  // cut off by the 2 s lock
        driver().advance(2.1);
        EXPECT_TRUE(scene->stepDone[kTools[GermKiller].tick]);
        EXPECT_EQ(scene->injury[2]->getOpacity(), 0);
    }
    void powder() {
        const Vec2 finger = pickAndReach(Powder);
        rubOn(finger, 52);  // 51 sprinkles, then the finish on the next move
        driver().up(finger);
        driver().advance(1.3);
        EXPECT_TRUE(scene->stepDone[kTools[Powder].tick]);
    }
    void rubbed(int t) {
        const Vec2 finger = pickAndReach(t);
        rubOn(finger, 51);
        driver().up(finger);
        driver().advance(1.3);
        EXPECT_TRUE(scene->stepDone[kTools[t].tick]) << "tool " << t;
    }
    /// A placed tool: dragged onto its injury, the finger lifted after the lock, then a tap.
    void placedThenTapped(int t, const Vec2& tapAt, double settle) {
        const Vec2 finger = pickAndReach(t);
        driver().advance(1.4);
        driver().up(finger);
        driver().advance(1.3);  // the release's lock
        driver().tap(screen(tapAt));
        driver().advance(settle);
        EXPECT_TRUE(scene->stepDone[kTools[t].tick]) << "tool " << t;
    }
    void bandAid() { placedThenTapped(BandAid, scene->injuryPos[1], 1.4); }
    void syringe() { placedThenTapped(Syringe, scene->injuryPos[5] + kSyringeAtBruise, 1.4); }
    void plucker() {
        // It grips with its foot (anchor at the bottom): the tap goes to the middle of the picture.
        const float half = 40;  // half of the plucker's picture height in the pack
        placedThenTapped(Plucker, scene->injuryPos[6] + kPluckerGrip + Vec2(0, half), 2.1);
    }

    /// The overlay is up; its menu button leads back to the level select.
    void overlayToLevelSelect() {
        driver().advance(1.2);
        ASSERT_NE(scene->completeScreen, nullptr);
        EXPECT_EQ(static_cast<Node*>(scene->completeScreen), driver().findByClass("CompleteScreen"));
        EXPECT_EQ(scene->completeScreen->getLocalZOrder(), 5000000);
        for (int k = 1; k <= kToolCount; ++k) EXPECT_TRUE(scene->checkSigns[k]->isVisible()) << k;
        driver().tap(screen(Vec2(670, 348)));  // its menu button, 1 unit down once it has slid in
        ASSERT_TRUE(waitForScene("Level_Screen"));
        expectNoMissingAssets();
    }

    /// Seven praise lines, one for each treatment; and no stop of a sound that never played.
    void expectOnePraiseForEachTreatment() {
        static const std::vector<std::string> praise = {"excellent job!.mp3", "nice.mp3", "wow! Doing good.mp3",
                                                        "You did a good job.mp3"};
        int praised = 0;
        for (const auto& line : driver().traceOf("sound")) {
            for (const auto& file : praise)
                if (line.rfind("play \"" + file + "\"", 0) == 0) ++praised;
            EXPECT_NE(line, "stop id=0");
        }
        EXPECT_EQ(praised, kToolCount);
    }
};

TEST_F(Foot8Playthrough, TheRubbedToolsFirstThenThePlacedOnes) {
    enterLevel();
    germKiller();
    powder();
    rubbed(IceBag);
    rubbed(IceBowl);
    bandAid();
    syringe();
    EXPECT_FALSE(scene->winLatched);
    plucker();
    EXPECT_TRUE(scene->winLatched);
    overlayToLevelSelect();
    expectOnePraiseForEachTreatment();
}

TEST_F(Foot8Playthrough, ThePlacedToolsFirstThenTheRubbedOnes) {
    enterLevel();
    plucker();
    syringe();
    bandAid();
    rubbed(IceBowl);
    rubbed(IceBag);
    powder();
    germKiller();
    overlayToLevelSelect();
    expectOnePraiseForEachTreatment();
}

TEST(Foot8Example, TheScriptPlaysFromLaunchToTheOverlayAndBack) {
    foot_play::expectExamplePlays("foot8-playthrough.txt");
}

}  // namespace
