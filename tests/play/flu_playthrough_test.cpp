// Level 7 played as a child plays it: from the title menu's play button through the level select
// and the story popup into the flu clinic, the six tasks by touches at screen points, up to the
// completion overlay and back to the level select, on the built asset pack.
#include <gtest/gtest.h>

#include <string>

#include "core/Globals.h"
#include "base/Geometry.h"
#include "flu/FluDoctor.h"
#include "flu/FluTables.h"
#include "menus/CompleteScreen.h"
#include "play_fixture.h"

using namespace engine;

namespace {

// The menus squeeze their layers horizontally about the screen's centre; the flu clinic does not.
constexpr float kSqueeze = 0.8f;
Vec2 menuPoint(float x, float y) { return Vec2(512 + (x - 512) * kSqueeze, y); }

class FluPlaythrough : public play_test::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        launch();
    }
};

TEST_F(FluPlaythrough, SixTasksFromTheLevelSelectToTheCompletionOverlay) {
    ASSERT_TRUE(waitForScene("Main_screen"));
    driver().advance(2.6);
    driver().tap(menuPoint(246 - 130, 124));  // play
    ASSERT_TRUE(waitForScene("Level_Screen"));
    driver().advance(1.6);
    driver().tap(menuPoint(536, 288));  // the seventh thumbnail: the girl with flu
    ASSERT_TRUE(waitForScene("Story_view"));
    EXPECT_EQ(which_level, 7);
    driver().advance(1.0);
    driver().tap(menuPoint(893, 99));  // skip
    ASSERT_TRUE(waitForScene("FluDoctor"));
    const double start = driver().now();
    FluDoctor* scene = layer<FluDoctor>();
    ASSERT_NE(scene, nullptr);
    ASSERT_FLOAT_EQ(scene->getScaleX(), 1.0f);  // the screen points below rely on it
    driver().advance(6.5);  // the intro
    EXPECT_TRUE(played("Use the thermometer to check her body temperature.mp3"));

    // 1. The thermometer under her tongue: 3.2 s of read-out.
    driver().down(Vec2(365, 128));
    driver().move(Vec2(420, 590));
    driver().up(Vec2(420, 590));
    driver().advance(3.3);
    EXPECT_TRUE(scene->taskDone[flu::Thermometer]);

    // 2. The stethoscope on her chest until the bar is full.
    driver().down(Vec2(843, 100));
    driver().move(Vec2(400, 470));
    driver().advance(3.2);
    driver().up(Vec2(400, 470));
    EXPECT_TRUE(scene->taskDone[flu::Stethoscope]);
    EXPECT_TRUE(played("heart beat.mp3"));

    // 3. The spray at her nose.
    driver().down(Vec2(596, 105));
    driver().move(Vec2(344, 430));
    driver().advance(3.2);
    driver().up(Vec2(344, 430));
    EXPECT_TRUE(scene->taskDone[flu::Spray]);

    // 4. The medicine: a tap pours, then three spoonfuls with a tap on the bottle between them.
    driver().tap(Vec2(470, 93));
    driver().advance(2.6);
    for (int sip = 1; sip <= 3; ++sip) {
        driver().down(Vec2(575, 240));
        driver().move(Vec2(480, 420));
        driver().move(Vec2(380, 560));
        driver().up(Vec2(380, 560));
        if (sip == 3) break;
        driver().advance(2.1);
        driver().tap(Vec2(430, 110));
        driver().advance(2.6);
    }
    EXPECT_EQ(scene->sipCount, 3);
    EXPECT_TRUE(scene->taskDone[flu::Medicine]);

    // 5. The oxygen mask on her face for 3 s, then a tap takes it off and the fog fades in.
    driver().down(Vec2(45, 150));
    driver().move(Vec2(200, 400));
    driver().move(Vec2(320, 500));
    driver().up(Vec2(320, 500));
    EXPECT_TRUE(scene->maskOnFace);
    driver().advance(3.1);
    driver().tap(Vec2(250, 540));
    driver().advance(3.1);
    EXPECT_TRUE(scene->taskDone[flu::OxygenMask]);

    // 6. The towel wipes the fogged view over every hidden point, in their spiral.
    driver().down(Vec2(698, 118));
    for (int k = 1; k <= flu::kHiddenPointCount && !scene->taskDone[flu::Towel]; ++k)
        driver().move(flu::kHiddenPoints[k] + Vec2(50, 30));
    if (!scene->taskDone[flu::Towel]) driver().move(Vec2(512, 300));
    EXPECT_TRUE(scene->taskDone[flu::Towel]);
    driver().up(Vec2(512, 300));
    EXPECT_TRUE(played("Now she feels good, thanks for your help.mp3"));

    // The overlay 1.0 s after the wipe; it slides down in 0.5 s.
    driver().advance(1.1);
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(driver().findByClass("CompleteScreen"), static_cast<Node*>(scene->completeScreen));
    const double gameTime = driver().now() - start;
    EXPECT_LT(gameTime, 60.0);
    RecordProperty("FluGameSeconds", std::to_string(gameTime));
    driver().advance(0.6);

    driver().tap(Vec2(670, 348));  // its menu button
    ASSERT_TRUE(waitForScene("Level_Screen"));
    expectNoMissingAssets();
}

}  // namespace
