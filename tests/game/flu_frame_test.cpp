// The frame around the flu tasks: what the scene builds, the intro, the checklist popup, the
// home button, the back key, the idle nurse and a scene built before any scene runs.
#include "flu_fixture.h"

#include "core/Globals.h"
#include "scene/ParticleSystem.h"
#include "toolkit/ParticleSetup.h"
#include "runtime/TransitionScene.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "skeleton/Slot.h"
#include "skeleton/TrackEntry.h"
#include "toolkit/HintAnimation.h"

using namespace engine;

namespace flu_test {
namespace {

// The close button's box lies in the list's own space, whatever scale the list has.
const Vec2 kCloseButton{782, 705};

class FluFrame : public FluTest {
protected:
    bool checklistOpen() const { return scene->checkListLayer->getTag() == FluDoctor::CheckListOpenTag; }
};

TEST_F(FluFrame, BuildsThePatientThePanelAndTheHiddenFog) {
    openScene();
    EXPECT_EQ(which_level, 7);
    EXPECT_EQ(game_support::hostArgsOf("sendScreen").back(), "Moonclinic : FluDoctor");

    // The z-100 children in the order they cover each other: the open list over the intro.
    const Node* order[] = {scene->particleSetup, scene->hintLayer,      scene->toolParticle, scene->homeButton,
                           scene->hintPicture,   scene->toolProbe,      scene->checkListThumb,
                           scene->introLayer,    scene->checkListLayer};
    std::vector<const Node*> seen;
    for (const auto& child : scene->getChildren())
        if (child->getLocalZOrder() == 100) seen.push_back(child.get());
    EXPECT_EQ(seen, std::vector<const Node*>(std::begin(order), std::end(order)));

    EXPECT_EQ(scene->patient->getPosition(), Vec2(375, 63));
    EXPECT_FLOAT_EQ(scene->patient->getScaleX(), 0.45f);  // the wide-screen narrowing
    EXPECT_FLOAT_EQ(scene->patient->getScaleY(), 0.55f);
    EXPECT_FLOAT_EQ(scene->nurse->findSlot("Mask")->getColor().a, 0.0f);
    EXPECT_EQ(scene->HiddenPoints[0], Vec2(0, 0));
    EXPECT_EQ(scene->HiddenPoints[1], Vec2(120, 692));
    EXPECT_EQ(scene->HiddenPoints[36], Vec2(480, 500));
    for (int j = 2; j <= 8; ++j) EXPECT_EQ(scene->panelTool[j]->getOpacity(), j == 4 ? 255 : 150) << j;

    // The fog is drawn into the window-sized canvas at once, and the canvas stays hidden.
    EXPECT_FALSE(scene->fogCanvas->isVisible());
    EXPECT_EQ(scene->fogCanvas->getContentSize(), Size(1024, 768));
    EXPECT_EQ(scene->fogCanvas->pixelAt(512, 384).a, 255);
    EXPECT_EQ(scene->fogCanvas->pixelAt(3, 3).a, 255);
    EXPECT_EQ(scene->fogSource->getParent(), nullptr);
}

TEST_F(FluFrame, TheIntroCoversSixSecondsAndTheThermometerAnswersBeneathIt) {
    openScene();
    EXPECT_EQ(timesPlayed("wind blow.mp3"), 1);
    driver().advance(3.1);
    EXPECT_TRUE(scene->introPicture->isVisible());
    EXPECT_TRUE(scene->introChair->isVisible());
    EXPECT_EQ(scene->introPatient->getPosition(), Vec2(302, -100));
    EXPECT_EQ(timesPlayed("she is waiting for the doctor.mp3"), 1);
    EXPECT_EQ(timesPlayed("Use the thermometer to check her body temperature.mp3"), 0);

    // The intro takes no touch: the thermometer under it is picked up.
    driver().down(at(scene->panelTool[4]));
    EXPECT_TRUE(scene->toolInHand);
    driver().up(at(scene->panelTool[4]));
    driver().advance(3.0);
    EXPECT_FALSE(scene->introLayer->isVisible());
    EXPECT_EQ(scene->introLayer->getPosition(), Vec2(100000, 100000));
    EXPECT_EQ(timesPlayed("Use the thermometer to check her body temperature.mp3"), 1);
}

TEST_F(FluFrame, TheChecklistTicksFinishedTasksOneByOne) {
    openScenePastTheIntro();
    driver().tap(at(scene->checkListThumb));
    ASSERT_TRUE(checklistOpen());
    driver().advance(1.0);
    EXPECT_FLOAT_EQ(scene->checkListLayer->getScale(), 1.0f);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(scene->checkTick[i]->isVisible()) << i;
    driver().tap(kCloseButton);
    EXPECT_FALSE(checklistOpen());
    EXPECT_FLOAT_EQ(scene->checkListLayer->getScale(), 0.0f);

    scene->taskDone[1] = scene->taskDone[2] = scene->taskDone[3] = true;
    driver().tap(at(scene->checkListThumb));
    const double opened = driver().now();
    const double shows[4] = {0, 0.25, 0.5, 0.75};
    for (int i = 1; i <= 3; ++i) {
        driver().advance(opened + shows[i] - 0.05 - driver().now());
        EXPECT_FALSE(scene->checkTick[i]->isVisible()) << i;
        driver().advance(0.1);
        EXPECT_TRUE(scene->checkTick[i]->isVisible()) << i;
    }
    driver().advance(1.0);
    for (int i = 4; i <= 6; ++i) EXPECT_FALSE(scene->checkTick[i]->isVisible()) << i;

    // While open, nothing below answers: not the panel, not the home button.
    driver().tap(at(scene->panelTool[5]));
    EXPECT_FALSE(scene->toolInHand);
    driver().tap(at(scene->homeButton));
    driver().frames(2);
    EXPECT_EQ(driver().runningSceneClass(), "FluDoctor");

    // Closed, the close button's box still clicks and the list stays shut.
    driver().tap(kCloseButton);
    const int clicks = timesPlayed("Tap Button.mp3");
    driver().tap(kCloseButton);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), clicks + 1);
    EXPECT_FALSE(checklistOpen());
}

TEST_F(FluFrame, AListClosedDuringItsOpeningStaysClosedAndLetsTouchesThrough) {
    struct Case {
        const char* name;
        bool byBackKey;
    };
    for (const Case& c : {Case{"close button", false}, Case{"back key", true}}) {
        SCOPED_TRACE(c.name);
        openScenePastTheIntro();
        driver().tap(at(scene->checkListThumb));
        driver().advance(0.2);  // still opening
        if (c.byBackKey)
            driver().back();
        else
            driver().tap(kCloseButton);
        driver().advance(1.0);
        EXPECT_FALSE(checklistOpen());
        EXPECT_FLOAT_EQ(scene->checkListLayer->getScale(), 0.0f);
        driver().down(at(scene->panelTool[4]));
        EXPECT_TRUE(scene->toolInHand);
        driver().up(at(scene->panelTool[4]));
        EXPECT_EQ(driver().runningSceneClass(), "FluDoctor");
    }
}

TEST_F(FluFrame, TheBackKeyWaitsASecondClosesTheListThenLeaves) {
    openScene();
    driver().back();  // the key listener comes to life after 1 s
    driver().frames(30);
    EXPECT_EQ(driver().runningSceneClass(), "FluDoctor");
    driver().advance(1.0);
    driver().key(EventKeyboard::KeyCode::KEY_BACKSPACE, true);
    driver().key(EventKeyboard::KeyCode::KEY_BACKSPACE, false);
    driver().frames(30);
    EXPECT_EQ(driver().runningSceneClass(), "FluDoctor");

    driver().tap(at(scene->checkListThumb));
    const int clicks = timesPlayed("Tap Button.mp3");
    driver().back();
    EXPECT_FALSE(checklistOpen());
    EXPECT_FLOAT_EQ(scene->checkListLayer->getScale(), 0.0f);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), clicks);
    driver().frames(30);
    EXPECT_EQ(driver().runningSceneClass(), "FluDoctor");

    driver().back();
    EXPECT_FALSE(scene->touchListener->isEnabled());
    EXPECT_FALSE(scene->keyListener->isEnabled());
    EXPECT_NE(dynamic_cast<TransitionScene*>(driver().runningScene()), nullptr);
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(FluFrame, TheHomeButtonAnswersOnlyWhileShown) {
    openScenePastTheIntro();
    // Mid-drag it is hidden: a second finger on it does nothing.
    driver().down(at(scene->panelTool[4]));
    driver().move(finger::kAway);
    EXPECT_FALSE(scene->homeButton->isVisible());
    driver().tap(at(scene->homeButton), 1);
    driver().frames(30);
    EXPECT_EQ(driver().runningSceneClass(), "FluDoctor");
    driver().up(finger::kAway);
    EXPECT_TRUE(scene->homeButton->isVisible());

    // Two fingers on it inside one frame: one click, one way out.
    const int clicks = timesPlayed("Tap Button.mp3");
    driver().clearTrace();
    driver().queueTouch(0, at(scene->homeButton), 0);
    driver().queueTouch(0, at(scene->homeButton), 1);
    driver().frames(1);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), clicks + 1);
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"Level_Screen"});
}

TEST_F(FluFrame, TheNurseIdlesEveryFiveAndAHalfSeconds) {
    openScene();
    driver().advance(5.6);
    const TrackEntry* entry = scene->nurse->getCurrent(1);
    ASSERT_NE(entry, nullptr);
    const std::string name = entry->getAnimationName();
    EXPECT_TRUE(name == "Idle_EB" || name == "Happy" || name == "Happy_EB") << name;
}

TEST_F(FluFrame, BuiltBeforeAnySceneRunsAndUnderABannerSqueeze) {
    // No running scene: the set-up has no squeeze to undo and still draws the fog.
    driver().boot(nullptr);
    ASSERT_EQ(director()->getRunningScene(), nullptr);
    {
        RefPtr<Scene> early(FluDoctor::createScene());
        auto* flu = dynamic_cast<FluDoctor*>(early->getChildren().front().get());
        ASSERT_NE(flu, nullptr);
        EXPECT_EQ(flu->fogCanvas->pixelAt(512, 384).a, 255);
    }
    // A squeezed running scene keeps its squeeze.
    director()->runWithScene(Scene::create());
    driver().frames(1);
    Scene* running = director()->getRunningScene();
    ASSERT_NE(running, nullptr);
    running->setScaleY(0.9f);
    RefPtr<Scene> next(FluDoctor::createScene());
    EXPECT_FLOAT_EQ(running->getScaleY(), 0.9f);
}

}  // namespace
}  // namespace flu_test
