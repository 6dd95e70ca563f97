// Task 6: the towel erases the fog canvas's own pixels along each stroke, the 36 hidden points
// decide when the view is clear, and the end brings the completion overlay.
#include "flu_fixture.h"

#include "menus/CompleteScreen.h"
#include "scene/RenderTexture.h"
#include "skeleton/TrackEntry.h"

using namespace engine;

namespace flu_test {
namespace {

class FluWipe : public FluTest {
protected:
    /// Plays tasks 1 to 5, so the fog is up and the towel can be taken.
    void openAtTheFog() {
        openScenePastTheIntro();
        doTasksUpTo(5);
        ASSERT_TRUE(scene->taskDone[flu::OxygenMask]);
        ASSERT_TRUE(scene->fogCanvas->isVisible());
    }
    std::uint8_t fogAlpha(const Vec2& p) const {
        return scene->fogCanvas->pixelAt(static_cast<int>(p.x), static_cast<int>(p.y)).a;
    }
};

TEST_F(FluWipe, AStrokeOpensTheFogUnderTheBrushButAPartialWipeDoesNotFinish) {
    openAtTheFog();
    const Vec2 from(200, 400), to(800, 400);
    driver().down(at(scene->panelTool[2]));
    driver().move(from);
    driver().move(to);
    driver().up(to);
    // Along the stroke the canvas is transparent; beside it the fog stays.
    for (float x : {210.0f, 400.0f, 600.0f, 790.0f}) EXPECT_EQ(fogAlpha(Vec2(x, 400)), 0) << x;
    for (const Vec2& p : {Vec2(500, 300), Vec2(500, 500), Vec2(100, 700), Vec2(950, 150)})
        EXPECT_EQ(fogAlpha(p), 255) << p.x << "," << p.y;
    EXPECT_GT(scene->wipedCount, 0);
    EXPECT_LT(scene->wipedCount, 36);
    EXPECT_FALSE(scene->taskDone[flu::Towel]);

    // Taken again, the towel keeps what was erased and counted; its sound and voice played once.
    const int counted = scene->wipedCount;
    driver().down(at(scene->panelTool[2]));
    driver().move(Vec2(500, 120));
    driver().up(Vec2(500, 120));
    EXPECT_EQ(fogAlpha(Vec2(400, 400)), 0);
    EXPECT_GE(scene->wipedCount, counted);
    EXPECT_EQ(timesPlayed("Glass Clean Towel.mp3"), 1);
    EXPECT_EQ(timesPlayed("Wipe the screen.mp3"), 1);
    EXPECT_EQ(scene->toolInUse[4]->getPosition(), Vec2(100000, 100000));
}

TEST_F(FluWipe, AMoveOfOnePointDrawsNothingAndEachPointCountsOnce) {
    openAtTheFog();
    driver().down(at(scene->panelTool[2]));
    const Vec2 over = overHiddenPoint(21);
    driver().move(over);
    driver().move(over + Vec2(200, 0));  // the last stamp lies just short of `over`
    ASSERT_TRUE(scene->pointWiped[21]);
    const int counted = scene->wipedCount;
    const Vec2 brush = scene->wipeBrush->getPosition();
    const Vec2 still = over + Vec2(200, 0) + Vec2(1, 0);
    const std::uint8_t before = fogAlpha(still + Vec2(30, 0));
    driver().move(still);  // one point: no stamp, the brush stays
    EXPECT_EQ(scene->wipeBrush->getPosition(), brush);
    EXPECT_EQ(fogAlpha(still + Vec2(30, 0)), before);
    driver().move(over);   // back over point 21: counted already
    driver().move(over + Vec2(0, -150));
    EXPECT_TRUE(scene->pointWiped[21]);
    EXPECT_GE(scene->wipedCount, counted);
    int flags = 0;
    for (int k = 1; k <= 36; ++k) flags += scene->pointWiped[k] ? 1 : 0;
    EXPECT_EQ(flags, scene->wipedCount);
    EXPECT_FALSE(scene->pointWiped[0]);
    driver().up(over + Vec2(0, -150));
}

TEST_F(FluWipe, AllThirtySixPointsClearTheFogAndBringTheOverlay) {
    openAtTheFog();
    // Over the points in their spiral; until the 36th counts the task goes on and the fog stays
    // where the towel never went.
    const Vec2 corner(1010, 20);
    driver().down(at(scene->panelTool[2]));
    Vec2 last;
    for (int k = 1; k <= 36 && !scene->taskDone[flu::Towel]; ++k) {
        last = overHiddenPoint(k);
        driver().move(last);
        if (scene->wipedCount < 36) {
            EXPECT_FALSE(scene->taskDone[flu::Towel]) << k;
            EXPECT_EQ(fogAlpha(corner), 255) << k;
        }
    }
    if (!scene->taskDone[flu::Towel]) {
        last = Vec2(512, 300);
        driver().move(last);  // the move that covers the 36th point ends the task
    }
    EXPECT_EQ(scene->wipedCount, 36);
    EXPECT_TRUE(scene->taskDone[flu::Towel]);
    EXPECT_FALSE(scene->toolInHand);
    EXPECT_EQ(fogAlpha(corner), 0);  // the rest of the fog goes at once
    EXPECT_EQ(fogAlpha(Vec2(5, 760)), 0);
    EXPECT_EQ(scene->panelTool[2]->getOpacity(), 150);
    EXPECT_EQ(timesPlayed("Now she feels good, thanks for your help.mp3"), 1);
    EXPECT_EQ(scene->nurse->getCurrent(1)->getAnimationName(), "Happy_EB");
    driver().up(last);

    // No task is left: the towel is not taken again.
    driver().down(at(scene->panelTool[2]));
    EXPECT_FALSE(scene->toolInHand);
    driver().up(at(scene->panelTool[2]));

    driver().advance(0.9);
    EXPECT_EQ(scene->completeScreen, nullptr);
    driver().advance(0.2);
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(scene->completeScreen->getParent(), scene);
    EXPECT_EQ(scene->completeScreen->getLocalZOrder(), 100);
    driver().advance(0.2);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 1);

    // Under the overlay the back key still leaves.
    driver().back();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

}  // namespace
}  // namespace flu_test
