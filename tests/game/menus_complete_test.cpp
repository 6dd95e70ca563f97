// The level-complete overlay over a level layer: the slide, the backdrop that takes every tap,
// both buttons and what they stop before leaving.
#include "menus_fixture.h"

#include "actions/DelayTime.h"
#include "menus/CompleteScreen.h"
#include "menus/Story_view.h"
#include "runtime/Director.h"
#include "scene/Sprite.h"
#include "toolkit/SceneLayer.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace menus_test {
namespace {

class CompleteScreenTest : public MenusTest {
protected:
    /// Plays the road to the level-9 foot scene; returns its layer.
    SceneLayer* toFootScene() {
        toStory(9);
        driver().tap(screen::kSkip);
        if (!waitForScene("Foot_SurgeryView", 2.0)) return nullptr;
        return layer<SceneLayer>();
    }
    /// Adds the overlay as the level-9 scene does and runs one frame.
    CompleteScreen* addOverlay(SceneLayer* level) {
        CompleteScreen* overlay = CompleteScreen::create();
        level->addChild(overlay, 500, SceneLayer::CompleteScreenTag);
        driver().frames(1);
        return overlay;
    }
};

TEST_F(CompleteScreenTest, ItSlidesDownAndItsBackdropTakesEveryTap) {
    SceneLayer* level = toFootScene();
    ASSERT_NE(level, nullptr);
    driver().tap(screen::kOverlayBackdrop);
    const Vec2 heard = level->touchPoint;
    // The level-9 layer is squeezed horizontally: the scene hears the tap in its own space.
    const Vec2 inLayer = level->convertToNodeSpace(screen::kOverlayBackdrop);
    ASSERT_NEAR(heard.x, inLayer.x, 0.01);
    ASSERT_NEAR(heard.y, inLayer.y, 0.01);

    CompleteScreen* overlay = addOverlay(level);
    EXPECT_EQ(argsOf("sendScreen").back(), "Moonclinic : CompleteScreen");
    EXPECT_GT(overlay->getPositionY(), 900);
    driver().advance(0.5);
    EXPECT_FLOAT_EQ(overlay->getPositionY(), 1.0f);

    for (const Vec2& point : {Vec2(200, 600), Vec2(20, 20), Vec2(1000, 750), Vec2(603, 348)}) {
        driver().tap(level->convertToWorldSpace(point));  // where the squeezed layer shows it
        EXPECT_EQ(level->touchPoint, heard) << point.x << "," << point.y;
    }
    EXPECT_EQ(overlay->redirectMode, 0);
    EXPECT_EQ(driver().runningSceneClass(), "Foot_SurgeryView");
    EXPECT_TRUE(driver().missingAssets().empty()) << driver().missingAssets().front();
}

struct ButtonCase {
    const char* name;
    Vec2 point;
    int redirectMode;
    const char* nextScene;
    int levelThere;  // which_level once the next scene runs
};

class CompleteButtonTest : public CompleteScreenTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CompleteButtonTest, StopsTheLevelBelowAndLeavesThroughTheRoundFade) {
    const ButtonCase& c = GetParam();
    SceneLayer* level = toFootScene();
    ASSERT_NE(level, nullptr);
    bool levelTimerFired = false;
    level->scheduleOnce([&](float) { levelTimerFired = true; }, 2.0f, "probe");
    level->runAction(DelayTime::create(100));
    audio()->playEffect("Story_common story.mp3", true);

    CompleteScreen* overlay = addOverlay(level);
    driver().advance(0.6);
    driver().tap(c.point);

    EXPECT_EQ(overlay->redirectMode, c.redirectMode);
    EXPECT_FALSE(level->isScheduled("probe"));
    EXPECT_EQ(level->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(playing("Story_common story.mp3"));
    EXPECT_TRUE(playing("Tap Button.mp3"));

    driver().frames(1);
    auto* fade = dynamic_cast<TransitionRoundFade*>(driver().runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.25f);
    EXPECT_EQ(fade->getColor4B().r, 0);  // the two-argument form: black
    ASSERT_TRUE(waitForScene(c.nextScene, 1.0));
    EXPECT_FALSE(levelTimerFired);
    EXPECT_EQ(which_level, c.levelThere);

    if (c.redirectMode == 1) {
        // The replay tells the same story and its skip opens the same scene again.
        EXPECT_EQ(layer<Story_view>()->levelBackground->getFileName(), "FS_bg.png");
        driver().tap(screen::kSkip);
        ASSERT_TRUE(waitForScene("Foot_SurgeryView", 2.0));
    }
}

INSTANTIATE_TEST_SUITE_P(BothButtons, CompleteButtonTest,
                         ::testing::Values(ButtonCase{"Menu", screen::kOverlayMenu, 2, "Level_Screen", 0},
                                           ButtonCase{"Replay", screen::kOverlayReplay, 1, "Story_view", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompleteScreenTest, APressDuringTheSlideWorksAndStopsIt) {
    SceneLayer* level = toFootScene();
    ASSERT_NE(level, nullptr);
    CompleteScreen* overlay = addOverlay(level);
    driver().advance(0.4);
    ASSERT_GT(overlay->getPositionY(), 50);
    // Aim where the button is now; the press ends a frame later, still on it.
    const float y = screen::kOverlayMenu.y - 1 + overlay->getPositionY();
    driver().tap(Vec2(screen::kOverlayMenu.x, y));
    EXPECT_EQ(overlay->redirectMode, 2);
    const float stoppedAt = overlay->getPositionY();
    driver().frames(1);
    EXPECT_FLOAT_EQ(overlay->getPositionY(), stoppedAt);
    ASSERT_TRUE(waitForScene("Level_Screen", 1.0));
}

TEST_F(CompleteScreenTest, TheBackKeyDoesNothingInTheOverlay) {
    toTitleMenu();
    Director::getInstance()->replaceScene(CompleteScreen::createScene());
    driver().advance(1.2);
    ASSERT_EQ(driver().runningSceneClass(), "CompleteScreen");
    driver().back();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "CompleteScreen");
    EXPECT_EQ(layer<CompleteScreen>()->redirectMode, 0);
}

}  // namespace
}  // namespace menus_test
