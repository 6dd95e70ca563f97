// Level 4 played as a child plays it: from the level select through the story popup, the intro,
// the check-up, the operation and the third phase, by touches at screen points, up to the
// completion overlay and back to the level select, on the built asset pack.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/Globals.h"
#include "base/Geometry.h"
#include "menus/CompleteScreen.h"
#include "moonclinic/Runner.h"
#include "play_fixture.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "stomach/StomachTables.h"
#include "stomach/Stomach_Surgery_View.h"
#include "stomach/Third_part_stomach_surgery.h"

using namespace engine;
using namespace stomach;

namespace {

// The intro and the two-view scene squeeze their layers to 0.85 about the screen's centre, the
// third phase to 0.8. Edge items stand 2 x 44 (or 3 x 44) units outside their design x.
constexpr float kTwoViewSqueeze = 0.85f;
constexpr float kThirdSqueeze = 0.8f;
constexpr float kMargin = 88;

Vec2 squeezed(float squeeze, float x, float y) { return Vec2(512 + (x - 512) * squeeze, y); }
/// A point of the two-view scene's layer on the screen.
Vec2 two(float x, float y) { return squeezed(kTwoViewSqueeze, x, y); }
Vec2 two(const Vec2& p) { return two(p.x, p.y); }
/// A point of the third phase's layer on the screen.
Vec2 third(float x, float y) { return squeezed(kThirdSqueeze, x, y); }
Vec2 third(const Vec2& p) { return third(p.x, p.y); }

class StomachPlaythrough : public play_test::PlayTest {
protected:
    /// A drag that ends while a step has switched the touches off: the lift is lost.
    void dragTo(const Vec2& from, const Vec2& to) {
        driver().down(from);
        driver().move(Vec2((from.x + to.x) / 2, (from.y + to.y) / 2));
        driver().move(to);
    }
};

TEST_F(StomachPlaythrough, EveryStepFromTheLevelSelectToTheCompletionOverlay) {
    ASSERT_TRUE(launchIntoLevel(4)) << "stuck at " << driver().runningSceneClass();
    EXPECT_EQ(which_level, 4);
    const double start = driver().now();

    // The intro hands over by itself after 3.1 s, with a 1.5 s round fade.
    ASSERT_TRUE(waitForScene("Stomach_Surgery_View", 6));
    auto* scene = layer<Stomach_Surgery_View>();
    ASSERT_NE(scene, nullptr);
    ASSERT_FLOAT_EQ(scene->getScaleX(), kTwoViewSqueeze);
    driver().advance(5.2);  // the stethoscope is usable from 5.06 s

    // Stethoscope: the first chest spot, then (picked again) the second.
    dragTo(two(40, 550), two(628, 383));
    EXPECT_TRUE(played("heart beat.mp3"));
    driver().up(two(628, 383));
    driver().advance(2.5);
    dragTo(two(40, 550), two(530, 383));
    driver().up(two(530, 383));
    driver().advance(2.5);
    ASSERT_TRUE(scene->stepFlags[0]);

    // Blood pressure: the cuff onto the arm, then five taps on the bulb.
    dragTo(two(1000, 466), two(632, 272));
    driver().up(two(632, 272));
    for (int tap = 0; tap < 5; ++tap) {
        driver().tap(two(699, 287));
        driver().advance(0.35);
    }
    ASSERT_TRUE(scene->stepFlags[1]);

    // Thermometer into the mouth; its reading takes 1.8 s.
    dragTo(two(40, 261), two(573, 458));
    driver().up(two(573, 458));
    driver().advance(2.0);
    ASSERT_TRUE(scene->stepFlags[2]);

    // Cotton onto the arm, held 50 above the finger.
    dragTo(two(40, 178), two(698, 170));
    driver().up(two(698, 170));
    ASSERT_TRUE(scene->stepFlags[3]);
    driver().advance(0.4);

    // Syringe into the arm, then two taps: the injection and the blood sample.
    dragTo(two(40, 93), two(676, 230));
    driver().up(two(676, 230));
    driver().advance(0.4);
    driver().tap(two(732.64f, 302.14f));
    driver().advance(1.1);
    driver().tap(two(685.72f, 362.04f));
    driver().advance(1.2);
    ASSERT_TRUE(scene->stepFlags[4]);

    // X-ray: the on switch, the three zones in order, the off switch.
    driver().tap(two(891 + kMargin, 134));
    driver().advance(0.4);
    for (const Vec2& zone : {Vec2(453.1f, 214.28f), Vec2(459.09f, 273.18f), Vec2(529.97f, 278.17f)}) {
        driver().tap(two(zone));
        driver().advance(0.2);
    }
    driver().tap(two(927 + kMargin, 140));
    ASSERT_TRUE(scene->stepFlags[5]);
    EXPECT_TRUE(played("Great.mp3"));

    // The well-done layer, 2.5 s later; Next opens the operation.
    driver().advance(2.6);
    ASSERT_EQ(scene->wellDoneLayer->getScale(), 1.0f);
    driver().tap(two(493.03f, 249.22f));
    ASSERT_TRUE(scene->stepFlags[102]);
    driver().advance(1.6);  // the tools slide in

    // Oxygen mask on, and 3 s later off again; each tap locks input for 3 s.
    driver().tap(two(-43, 530));
    driver().advance(3.1);
    driver().tap(two(-43, 530));
    ASSERT_TRUE(scene->stepFlags[50]);
    driver().advance(3.1);

    // Scalpel: one tap opens the stomach.
    driver().tap(two(-55, 172));
    ASSERT_TRUE(scene->stepFlags[51]);
    driver().advance(1.2);

    // Germ spray: picked (the view zooms in), then over each of the six germs.
    driver().down(two(950, 473));
    driver().advance(0.6);
    for (const Vec2& germ : kGermZoomPositions) driver().move(two(germ + Vec2(20, -110)));
    driver().advance(0.7);  // the last germ fades out
    driver().move(two(600, 300));
    driver().up(two(600, 300));
    ASSERT_TRUE(scene->stepFlags[52]);
    driver().advance(1.1);

    // Suction over the four blood spots.
    driver().down(two(1080, 469));
    driver().advance(0.6);
    for (const Vec2& blood : kBloodZoomPositions) driver().move(two(blood + Vec2(55, -120)));
    driver().up(two(600, 300));
    ASSERT_TRUE(scene->stepFlags[53]);
    driver().advance(1.1);

    // Liquid: picked by its area on the right, then rubbed over a spot until the bar is full.
    driver().down(two(920.33f + kMargin, 314.12f));
    driver().advance(0.6);
    const Vec2 spot = two(kLiquidZoomPositions[0] + Vec2(200, -80));
    driver().move(spot);
    driver().rub(spot, 3, 14, -1, 0, false);
    driver().up(spot);
    ASSERT_TRUE(scene->stepFlags[54]);
    driver().advance(1.1);

    // Pump over the seven dirt spots; the operation ends on a move once they have faded.
    driver().down(two(1090, 186));
    driver().advance(0.6);
    for (const Vec2& liquid : kLiquidZoomPositions) driver().move(two(liquid + Vec2(kDirtShiftX + 120, -100)));
    driver().advance(0.6);
    driver().move(two(600, 300));
    driver().up(two(600, 300));
    ASSERT_TRUE(scene->stepFlags[55]);
    driver().advance(2.6);
    ASSERT_EQ(scene->wellDoneLayer->getScale(), 1.0f);

    // Next hands over to the third phase at once.
    driver().tap(two(493.03f, 249.22f));
    ASSERT_TRUE(waitForScene("Third_part_stomach_surgery", 1));
    auto* phase = layer<Third_part_stomach_surgery>();
    ASSERT_NE(phase, nullptr);
    ASSERT_FLOAT_EQ(phase->getScaleX(), kThirdSqueeze);
    driver().advance(1.6);

    // Scissor: the two cut lines, one gesture each (a cut ends the gesture).
    dragTo(third(0, 595), third(513, 90));
    driver().up(third(513, 90));
    driver().advance(1.1);
    dragTo(third(513, 90), third(503, 116));
    driver().up(third(503, 116));
    driver().advance(1.2);
    ASSERT_EQ(phase->cutsDone, 1);

    // The cut-out part onto the dish, and the new part from the dish into its place.
    dragTo(third(kOrganPartZoom), third(kDishSpot - Vec2(0, 30)));
    driver().up(third(kDishSpot));
    ASSERT_EQ(phase->oldPartState, 100);
    driver().advance(2.1);
    dragTo(third(kDishShown), third(463, 160));
    driver().up(third(463, 160));
    ASSERT_EQ(phase->newPartState, 100);
    driver().advance(2.1);
    ASSERT_EQ(phase->toolState[0], 2);

    // Needle: eight stitches, one gesture each.
    Vec2 finger = third(0, 476);
    for (int n = 0; n < 4; ++n) {
        for (const Vec2& stitch : {kStitchUpPositions[n], kStitchDownPositions[n] + Vec2(10, 10)}) {
            const Vec2 next = third(stitch - Vec2(60, 30));
            dragTo(finger, next);
            driver().up(next);
            driver().advance(0.8);
            finger = next;
        }
    }
    driver().advance(0.5);
    ASSERT_EQ(phase->toolState[1], 2);

    // Lens over its spot: the magnifier opens.
    dragTo(third(0, 168), third(kLensSpot - Vec2(0, 30)));
    driver().up(third(kLensSpot - Vec2(0, 30)));
    driver().advance(1.4);  // no tool is picked while the zoom-out runs
    ASSERT_TRUE(phase->magnifierView->isVisible());
    ASSERT_EQ(phase->toolState[2], 2);

    // Spray on the four germs, blower on the four bone germs.
    driver().down(third(1040, 477));
    for (const Vec2& germ : kMagnifierGerms) driver().move(third(germ - Vec2(100, 0) + Vec2(70, -100)));
    driver().up(third(600, 300));
    driver().advance(1.1);
    ASSERT_EQ(phase->toolState[3], 2);
    driver().down(third(1110, 240));
    for (const Vec2& germ : kMagnifierBoneGerms) driver().move(third(germ - Vec2(100, 0) + Vec2(140, -30)));
    driver().up(third(600, 300));
    driver().advance(1.1);
    ASSERT_EQ(phase->toolState[4], 2);

    // Cotton rubbed over each liquid spot until it is gone.
    driver().down(third(1044, 174));
    for (const Vec2& liquid : kMagnifierLiquid) {
        const Vec2 over = third(liquid - Vec2(0, 30));
        driver().move(over);
        driver().rub(over, 3, 17, -1, 0, false);
    }
    driver().up(third(600, 300));
    ASSERT_EQ(phase->toolState[5], 1);

    // The happy patient, the closing voice and the overlay.
    driver().advance(2.0);
    EXPECT_TRUE(played("wow! You are soo good in your job.mp3"));
    ASSERT_NE(phase->completeScreen, nullptr);
    EXPECT_EQ(static_cast<Node*>(phase->completeScreen), driver().findByClass("CompleteScreen"));
    RecordProperty("game_seconds", std::to_string(driver().now() - start));
    std::printf("stomach playthrough: %.1f s of game time from the level select to the overlay\n",
                driver().now() - start);
    driver().advance(0.6);  // it slides down from above the screen

    // Its menu button (670, 347 in the overlay, which rests 1 unit down in the squeezed layer).
    driver().tap(third(670, 348));
    ASSERT_TRUE(waitForScene("Level_Screen"));
    expectNoMissingAssets();
}

// The example script plays the same from launch to the overlay and back to the level select.
TEST(StomachExample, PlaysFromLaunchToTheOverlayAndBackWithNoMissingAsset) {
    const std::int64_t baseline = play_test::settledRefCount();
    {
        play_test::resetGameGlobals();
        const std::string data = ::testing::TempDir() + "stomach-example-" + std::to_string(getpid());
        std::filesystem::remove_all(data);
        std::istringstream in;
        std::ostringstream out, err;
        const int status = moonclinic::Runner::main(
            {"--data", data, std::string(MOONCLINIC_EXAMPLES) + "/stomach-playthrough.txt"}, in, out, err);
        std::filesystem::remove_all(data);
        const std::string trace = out.str();
        EXPECT_EQ(status, moonclinic::Runner::kPassed) << err.str() << trace;
        EXPECT_EQ(trace.find(" missing "), std::string::npos) << trace;
        EXPECT_NE(trace.find("sendScreen \"Moonclinic : CompleteScreen\""), std::string::npos);
        EXPECT_NE(trace.find("scene Third_part_stomach_surgery"), std::string::npos);
    }
    EXPECT_EQ(play_test::settledRefCount(), baseline) << "engine objects outlived the runner";
}

}  // namespace
