// Level 11 played as a child plays it: from the title menu's play button through the level select
// and the story popup into the first phase, every step of both phases by touches at screen
// points, up to the completion overlay and back to the level select, on the built asset pack.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "core/Globals.h"
#include "base/Geometry.h"
#include "menus/CompleteScreen.h"
#include "moonclinic/Runner.h"
#include "play_fixture.h"
#include "render/Texture2D.h"
#include "resuscitation/ResurrectionView1.h"
#include "resuscitation/Resurrection_Emergency_brenn.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// The menus and the second phase squeeze their layers to 0.8 about the screen's centre, the
// first phase to 0.85.
constexpr float kMenuSqueeze = 0.8f;
constexpr float kPhase1Squeeze = 0.85f;

/// The screen point where a point of a layer squeezed by `squeeze` shows.
Vec2 squeezed(float squeeze, float x, float y) { return Vec2(512 + (x - 512) * squeeze, y); }
Vec2 menu(float x, float y) { return squeezed(kMenuSqueeze, x, y); }
Vec2 phase1(float x, float y) { return squeezed(kPhase1Squeeze, x, y); }
Vec2 phase2(float x, float y) { return squeezed(kMenuSqueeze, x, y); }

class ResuscitationPlaythrough : public play_test::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        launch();
    }

    /// Whether `sprite` shows the picture `file`.
    static bool shows(const Sprite* sprite, const std::string& file) {
        const std::string& name = sprite->getTexture()->getName();
        return name.size() >= file.size() && name.compare(name.size() - file.size(), file.size(), file) == 0;
    }
    /// A drag from `from` to `to` in a few moves, the finger lifted at the end.
    void dragTo(const Vec2& from, const Vec2& to) { driver().drag(from, to, 0.2); }
    /// Taps `point` `times` times, `gap` seconds apart (the wait follows each tap).
    void tapTimes(const Vec2& point, int times, double gap) {
        for (int i = 0; i < times; ++i) {
            driver().tap(point);
            driver().advance(gap);
        }
    }
};

TEST_F(ResuscitationPlaythrough, BothPhasesFromTheLevelSelectToTheCompletionOverlay) {
    ASSERT_TRUE(waitForScene("Main_screen"));
    driver().advance(2.6);
    driver().tap(menu(246 - 130, 124));  // play
    ASSERT_TRUE(waitForScene("Level_Screen"));
    driver().advance(1.6);
    driver().tap(menu(743, 137));  // the eleventh thumbnail
    ASSERT_TRUE(waitForScene("Story_view"));
    EXPECT_EQ(which_level, 11);
    driver().advance(1.0);
    driver().tap(menu(893, 99));  // skip
    ASSERT_TRUE(waitForScene("ResurrectionView1"));
    auto* scene = layer<ResurrectionView1>();
    ASSERT_NE(scene, nullptr);
    ASSERT_FLOAT_EQ(scene->getScaleX(), kPhase1Squeeze);  // the screen points below rely on it
    driver().advance(1.5);
    EXPECT_TRUE(played("Make her sleep on the bed.mp3"));
    EXPECT_TRUE(shows(scene->heartMonitor, "RE_Cardio6.png"));  // the trace went flat

    // The bed switch lowers the bed.
    driver().tap(phase1(599, 60));
    EXPECT_TRUE(scene->bedLowered);

    // The blower onto her face (its probe rides 100 left of the finger), then four taps.
    dragTo(phase1(606, 391), phase1(280, 302));
    EXPECT_EQ(scene->tapStage, 1);
    driver().advance(1.1);
    tapTimes(phase1(348, 485), 4, 2.1);

    // Four chest compressions on the nurse's tap area, then the blower is done.
    driver().advance(3.0);
    tapTimes(phase1(348, 485), 4, 3.1);
    driver().advance(1.2);
    EXPECT_TRUE(scene->checkSigns[1]->isVisible());
    EXPECT_TRUE(played("Nice job.mp3"));
    driver().advance(3.0);

    // The oxygen mask onto her face (its probe rides 70 left of and 50 above the finger), four taps.
    dragTo(phase1(655, 589), phase1(250, 252));
    EXPECT_EQ(scene->faceTarget->getOpacity(), 252);
    driver().advance(1.1);
    tapTimes(phase1(348, 485), 4, 3.1);
    driver().advance(0.6);
    EXPECT_TRUE(scene->checkSigns[2]->isVisible());
    EXPECT_TRUE(played("Good.mp3"));

    // The close-up of the chest.
    driver().tap(phase1(798, 367));
    EXPECT_GT(scene->zoomLayer->getScale(), 0);
    driver().advance(1.1);

    // The gel tube over the second gel mark (it tests 130 below the finger): gel on the paddles.
    dragTo(phase1(22, 203), phase1(71, 691));
    EXPECT_TRUE(scene->checkSigns[5]->isVisible());
    driver().advance(1.2);
    EXPECT_TRUE(played("Good work.mp3"));
    EXPECT_TRUE(shows(scene->zoomPanelTools[1], "RE_Zoom_ShockUp.png"));  // the paddles are ready

    // The paddles onto the chest (they test 200 above the finger), then four shocks.
    dragTo(phase1(-57, 442), phase1(654, 93));
    EXPECT_EQ(scene->paddleTarget->getTag(), 10);
    driver().advance(0.2);
    tapTimes(phase1(653, 241), 4, 1.1);
    EXPECT_TRUE(scene->checkSigns[4]->isVisible());
    EXPECT_TRUE(played("well done.mp3"));
    driver().advance(1.0);  // touches rest for 2 s after the fourth shock

    // Next, on the well-done popup.
    driver().tap(phase1(493, 249));
    ASSERT_TRUE(waitForScene("Resurrection_Emergency_brenn"));
    auto* second = layer<Resurrection_Emergency_brenn>();
    ASSERT_NE(second, nullptr);
    ASSERT_FLOAT_EQ(second->getScaleX(), kMenuSqueeze);
    EXPECT_EQ(which_level, 11);
    driver().advance(1.2);
    EXPECT_TRUE(played("take off the oxygen mask.mp3"));

    // The mask off, then the drip, which drains for 3 s.
    driver().tap(phase2(324, 223));
    EXPECT_TRUE(second->stepDone[1]);
    driver().tap(phase2(423, 500));
    driver().advance(3.1);
    EXPECT_TRUE(second->stepDone[2]);

    // A capsule to her mouth (held 30 above the finger).
    dragTo(phase2(522, 473), phase2(273, 389));
    EXPECT_TRUE(second->stepDone[3]);
    EXPECT_TRUE(played("Great.mp3"));

    // The jug onto the glass: it pours, then goes home.
    dragTo(phase2(763, 488), phase2(641, 435));
    driver().advance(2.1);
    EXPECT_TRUE(second->stepDone[4]);

    // The glass to her: she drinks, and the level ends 1 s later.
    dragTo(phase2(641, 465), phase2(483, 334));
    EXPECT_TRUE(second->stepDone[5]);
    driver().advance(1.1);
    ASSERT_NE(second->completeScreen, nullptr);
    EXPECT_EQ(static_cast<Node*>(second->completeScreen), driver().findByClass("CompleteScreen"));
    EXPECT_EQ(second->completeScreen->getLocalZOrder(), 100);
    driver().advance(1.5);
    EXPECT_TRUE(played("FUll Partical.mp3"));

    // The overlay's menu button (670, 347 in the overlay, which rests 1 unit down).
    driver().tap(menu(670, 348));
    ASSERT_TRUE(waitForScene("Level_Screen"));
    EXPECT_EQ(which_level, 0);

    expectNoMissingAssets();
}

TEST(ResuscitationExample, TheRunnerPlaysTheLevelFromTheLaunchToTheOverlayAndBack) {
    play_test::resetGameGlobals();
    const std::int64_t baseline = play_test::settledRefCount();
    const std::string data = ::testing::TempDir() + "resuscitation-example-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    std::istringstream in;
    std::ostringstream out, err;
    const int status = moonclinic::Runner::main(
        {"--data", data, std::string(MOONCLINIC_EXAMPLES) + "/resuscitation-playthrough.txt"}, in, out, err);
    std::filesystem::remove_all(data);
    EXPECT_EQ(status, 0) << err.str();
    const std::string trace = out.str();
    EXPECT_EQ(trace.find(" missing "), std::string::npos) << trace;
    for (const char* step : {" scene ResurrectionView1", " scene Resurrection_Emergency_brenn",
                             "\"Moonclinic : CompleteScreen\""})
        EXPECT_NE(trace.find(step), std::string::npos) << step;
    EXPECT_EQ(trace.substr(trace.rfind(" scene ") + 7, 12), "Level_Screen");
    EXPECT_EQ(play_test::settledRefCount(), baseline) << "engine objects outlived the runner";
}

}  // namespace
