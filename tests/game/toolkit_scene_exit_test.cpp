// The toolkit's one way out of a scene and one way a held tool ends.
#include "startup_fixture.h"

#include <string>
#include <vector>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "audio/AudioEngine.h"
#include "runtime/EventDispatcher.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "toolkit/SceneTemplate.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace {

class PlainOverlay : public SceneTemplate<PlainOverlay> {
public:
    bool init() override { return initScene("Moonclinic : PlainOverlay"); }
};

class TargetA : public SceneTemplate<TargetA> {
public:
    bool init() override { return initScene("Moonclinic : TargetA"); }
};

class TargetB : public SceneTemplate<TargetB> {
public:
    bool init() override { return initScene("Moonclinic : TargetB"); }
};

// A scene with a way out on the back key and on any tap, a tool to pick up, and an overlay
// layer of its own with a way out of its own.
class ExitScene : public SceneTemplate<ExitScene> {
public:
    int began{};
    int keys{};
    bool placeOnLift = false;
    Sprite* tool{};
    SceneLayer* overlay{};
    SceneExit how{};

    bool init() override {
        if (!initScene("Moonclinic : ExitScene")) return false;
        addKeyListener(0);
        addTouchListener();
        tool = Sprite::create("Setting_menu.png");
        tool->setPosition(Vec2(100, 100));
        addChild(tool);
        overlay = PlainOverlay::create();
        addChild(overlay);
        return true;
    }
    bool onTouchesBegan(Touch* touch, Event*) override {
        storeTouch(touch);
        ++began;
        if (touched(tool)) holdTool(tool, Vec2(100, 100));
        return true;
    }
    void onTouchesMoved(Touch* touch, Event*) override {
        storeTouch(touch);
        if (heldTool()) tool->setPosition(touchPoint);
    }
    void onTouchesEnded(Touch* touch, Event*) override {
        storeTouch(touch);
        if (heldTool() && placeOnLift) restTool();
    }
    void onKeyReleased(EventKeyboard::KeyCode code, Event*) override {
        if (code != EventKeyboard::KeyCode::KEY_BACK) return;
        ++keys;
        leaveScene([] { return TransitionRoundFade::create(0.25f, TargetA::createScene()); }, how);
    }
    bool overlayLeaves() {
        return overlay->leaveScene([] { return TransitionRoundFade::create(0.25f, TargetB::createScene()); });
    }
};

}  // namespace

namespace startup_test {
namespace {

class SceneExitTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        launch();
        open();
    }
    /// A fresh exit scene, entered, with the records cleared.
    void open() {
        scene_ = ExitScene::createScene();
        director()->replaceScene(scene_);
        driver().frames(2);
        layer_ = static_cast<ExitScene*>(scene_->getChildren().front().get());
        driver().clearTrace();
        AudioEngine::getInstance()->clearEvents();
    }
    std::vector<std::string> playedSince(double t) const {
        std::vector<std::string> files;
        for (const auto& e : AudioEngine::getInstance()->events())
            if (e.kind == AudioEventKind::PlayEffect && e.time >= t) files.push_back(e.file);
        return files;
    }
    std::vector<std::string> screens() { return argsOf("sendScreen"); }
    Scene* scene_{};
    ExitScene* layer_{};
};

TEST_F(SceneExitTest, TheFirstWayOutInAFrameWinsAndTheOthersBuildNothing) {
    struct Case {
        const char* name;
        bool overlayFirst;
        const char* target;
    };
    for (const Case& c : {Case{"back, then the overlay", false, "TargetA"}, Case{"the overlay, then back", true, "TargetB"}}) {
        SCOPED_TRACE(c.name);
        open();
        host()->clearCalls();
        if (c.overlayFirst) EXPECT_TRUE(layer_->overlayLeaves());
        // Two back keys and the overlay's button, all inside one frame.
        driver().queueBack();
        driver().queueBack();
        driver().frames(1);
        if (!c.overlayFirst) EXPECT_FALSE(layer_->overlayLeaves());
        EXPECT_TRUE(layer_->isLeaving());
        EXPECT_TRUE(layer_->overlay->isLeaving());
        EXPECT_EQ(layer_->keys, c.overlayFirst ? 0 : 1) << "a scene on its way out hears no key";
        driver().advance(1.0);
        EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{c.target});
        EXPECT_EQ(screens(), std::vector<std::string>{std::string("Moonclinic : ") + c.target});
    }
}

TEST_F(SceneExitTest, NothingOfTheSceneStartsOnceItsWayOutIsTaken) {
    // Work pending all over the scene: a timer of the layer that would switch input back on, a
    // sound action due on a child, a burst due on a helper beside the layer under the scene.
    director()->getEventDispatcher()->setEnabled(true);
    int timerRuns = 0;  // outlives the scene
    layer_->scheduleOnce([this, &timerRuns](float) { layer_->Touch_Enable(); ++timerRuns; }, 0.5f, "lock ends");
    layer_->tool->runAction(Sequence::create(DelayTime::create(0.3f), SoundAction::create("voice.mp3", 2, 0), nullptr));
    Node* helper = Node::create();
    scene_->addChild(helper);
    helper->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([] { playSFX("burst.mp3"); }), nullptr));
    AudioEngine::getInstance()->playEffect("playing.mp3");
    driver().frames(1);

    layer_->how.click = true;
    const double t = driver().now();
    driver().back();
    EXPECT_TRUE(AudioEngine::getInstance()->playingEffects().size() <= 1) << "only the click may play";
    // A tap in the frame after the request reaches no handler of the scene being left.
    const int began = layer_->began;
    driver().tap(Vec2(500, 500));
    EXPECT_EQ(layer_->began, began);
    driver().advance(3.0);  // the scene is gone now
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(playedSince(t), std::vector<std::string>{"Tap Button.mp3"});
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"TargetA"});
}

TEST_F(SceneExitTest, ADelayedWayOutKeepsTheSceneDeafUntilItsReplacement) {
    layer_->how.delay = 0.5f;
    driver().back();
    driver().back();
    driver().tap(Vec2(500, 500));
    EXPECT_EQ(layer_->keys, 1);
    EXPECT_TRUE(driver().sceneEntries().empty()) << "the replacement waits for its delay";
    driver().advance(1.0);
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"TargetA"});
}

TEST_F(SceneExitTest, ADirectReplacementHandsTheNextSceneASwitchedOnDispatch) {
    director()->getEventDispatcher()->setEnabled(false);
    EXPECT_TRUE(layer_->leaveScene([] { return TargetA::createScene(); }));
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    driver().frames(2);
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"TargetA"});
}

TEST_F(SceneExitTest, AHeldToolNeverStaysInTheAir) {
    const Vec2 home(100, 100);
    struct Case {
        const char* name;
        std::function<void(Driver&)> end;
    };
    const std::vector<Case> cases = {
        // The scene heard the lift but did not place the tool.
        {"lifted and not placed", [](Driver& d) { d.up(Vec2(600, 400)); }},
        // The system took the finger.
        {"cancelled", [](Driver& d) { d.cancel(Vec2(600, 400)); }},
        // The listener was locked while the finger lifted: the lift never reached the scene.
        {"lifted during a lock", [this](Driver& d) {
             layer_->Touch_Method(5.0f);
             d.up(Vec2(600, 400));
         }},
        // The whole dispatch was off, and the same finger came down again elsewhere.
        {"lifted with the dispatch off, then down again", [this](Driver& d) {
             layer_->HoldDispatchOff(0.5f);
             d.up(Vec2(600, 400));
             d.advance(0.6);
             d.down(Vec2(800, 100));
             d.up(Vec2(800, 100));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        driver().down(home);
        driver().move(Vec2(600, 400));
        ASSERT_EQ(layer_->heldTool(), layer_->tool);
        c.end(driver());
        driver().advance(1.5);
        EXPECT_EQ(layer_->heldTool(), nullptr);
        EXPECT_EQ(layer_->tool->getPosition(), home);
    }
}

TEST_F(SceneExitTest, AToolThatRestsWhereLetGoStaysWithinTheWindow) {
    layer_->placeOnLift = true;
    driver().down(Vec2(100, 100));
    driver().move(Vec2(500, 900));
    driver().move(Vec2(-40, 900));
    driver().up(Vec2(-40, 900));
    driver().advance(1.0);
    EXPECT_EQ(layer_->heldTool(), nullptr);
    EXPECT_EQ(layer_->tool->getPosition(), Vec2(0, 768));
}

TEST_F(SceneExitTest, LeavingWithAToolInHandLetsGoOfIt) {
    driver().down(Vec2(100, 100));
    driver().back();
    EXPECT_EQ(layer_->heldTool(), nullptr);
    driver().up(Vec2(100, 100));
    driver().advance(1.0);
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"TargetA"});
}

}  // namespace
}  // namespace startup_test
