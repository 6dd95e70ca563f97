/*
 * Checks how the director steps frames, switches scenes and converts coordinates. A test puts a
 * scene on stage, asks for a switch or queues a touch, steps the engine with frames(), and then
 * reads probe counters, the shared log or the recorded hook calls. Queued touches and switches
 * from a running scene take effect inside a later frame, so an expectation placed before frames()
 * sees the old state. Scenes and nodes are reference counted: one that is read after the director
 * has dropped it must be held by a RefPtr.
 */
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/GLView.h"
#include "runtime/Scheduler.h"
#include "runtime_fixture.h"
#include "runtime_probe.h"

namespace engine {
namespace {

using testsupport::ProbeScene;
using testsupport::RuntimeTest;

class DirectorTest : public RuntimeTest {
protected:
    // One report of the scene switch hook. The scenes are compared by address and not kept alive
    // by the record. As the tests show, `queued` is true when the call put a scene in line and
    // false when it did not, as with a repeated replace or the pop of the last scene.
    struct HookCall {
        SceneSwitch kind;
        Scene* running;
        Scene* incoming;
        bool queued;
        bool operator==(const HookCall&) const = default;
    };
    // The hook writes into `hooks` from here on, the first runWithScene included; tests interested
    // in later switches clear the list after that call.
    void recordHook() {
        director()->setSceneSwitchHook([this](SceneSwitch kind, Scene* running, Scene* incoming, bool queued) {
            hooks.push_back({kind, running, incoming, queued});
        });
    }
    std::vector<HookCall> hooks;
    std::vector<std::string> log;
};

TEST_F(DirectorTest, WindowDefaultsAndExactFitConversion) {
    EXPECT_EQ(director()->getWinSize(), Size(1024, 768));
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);

    GLView::setDefaultFrameSize(Size(1280, 720));
    GLView* view = GLView::create("AndroidSampleProject");
    director()->setOpenGLView(view);
    EXPECT_EQ(view->getViewName(), "AndroidSampleProject");
    EXPECT_EQ(director()->getWinSize(), Size(1280, 720)) << "no design resolution yet: the frame";
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(director()->getWinSize(), Size(1024, 768));
    EXPECT_EQ(director()->getVisibleSize(), Size(1024, 768));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
    // Each axis on its own: 1280 / 1024 across, 720 / 768 down; the view's y points down.
    EXPECT_EQ(director()->convertToGL(Vec2(640, 0)), Vec2(512, 768));
    EXPECT_EQ(director()->convertToGL(Vec2(1280, 720)), Vec2(1024, 0));
    // Across, 320 * 1024 / 1280 = 256. Down, 540 * 768 / 720 = 576 from the top, which is 768 -
    // 576 = 192 from the bottom.
    EXPECT_EQ(director()->convertToGL(Vec2(320, 540)), Vec2(256, 192));
    EXPECT_EQ(director()->convertToUI(Vec2(256, 192)), Vec2(320, 540));
    // A new frame size keeps the design size and changes the ratios, now 2 on both axes: 2048 / 2
    // = 1024 and 768 - 1536 / 2 = 0.
    view->setFrameSize(2048, 1536);
    EXPECT_EQ(director()->convertToGL(Vec2(2048, 1536)), Vec2(1024, 0));
}

TEST_F(DirectorTest, RunWithSceneEntersAtOnceThroughThePushSwitch) {
    recordHook();
    auto* first = ProbeScene::create();
    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(first->enters, 1);
    EXPECT_EQ(first->enterFinished, 1);
    EXPECT_EQ(hooks, (std::vector<HookCall>{{SceneSwitch::Push, nullptr, first, true}}));
}

TEST_F(DirectorTest, ReplacementWaitsForTheEndOfTheFrame) {
    auto* oldScene = ProbeScene::create(&log, "old");
    Layer* oldLayer = Layer::create();
    oldScene->addChild(oldLayer);
    director()->runWithScene(oldScene);
    ProbeScene* newScene = nullptr;

    // A touch at the start of frame 10 asks for the change; the old scene's timers still run
    // in that frame, and nothing of the old scene runs afterwards.
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch*, Event*) {
        newScene = ProbeScene::create(&log, "new");  // made and handed over in the same frame
        director()->replaceScene(newScene);
        log.push_back("replace asked");
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, oldLayer);
    oldLayer->schedule([&](float) { log.push_back("old tick " + std::to_string(frameNo())); }, "tick");
    // Nine frames pass before the log is cleared, so the touch falls into the tenth, which the
    // expected "old tick 10" names.
    frames(9);
    log.clear();
    director()->queueTouchBegan(0, Vec2(5, 5));
    frames(1);
    // The order within one frame: touch, timers, then the switch. The old scene is fully taken
    // down, clean-up included, before the new one enters.
    EXPECT_EQ(log, (std::vector<std::string>{"replace asked", "old tick 10", "old:exitStart", "old:exit",
                                             "old:cleanup", "new:enter", "new:enterDone"}));
    log.clear();
    frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director()->getRunningScene(), newScene);
}

TEST_F(DirectorTest, ReplacingWithTheQueuedSceneDoesNothing) {
    recordHook();
    auto* a = ProbeScene::create();
    RefPtr<Scene> holdA(a);  // read after it has gone from the director
    director()->runWithScene(a);
    auto* b = ProbeScene::create();
    hooks.clear();
    director()->replaceScene(b);
    // The second request finds `b` already in line: the hook reports it as not queued, and `b` is
    // entered once.
    director()->replaceScene(b);
    frames(1);
    EXPECT_EQ(hooks, (std::vector<HookCall>{{SceneSwitch::Replace, a, b, true}, {SceneSwitch::Replace, a, b, false}}));
    EXPECT_EQ(b->enters, 1);
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, ReplaceWithNoRunningSceneRunsIt) {
    recordHook();
    auto* a = ProbeScene::create();
    director()->replaceScene(a);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(a->enters, 1);
    ASSERT_EQ(hooks.size(), 2u);
    // With an empty stage the replace goes through the push path, so the push is reported first
    // and the replace itself second, as not queued.
    EXPECT_EQ(hooks[0], (HookCall{SceneSwitch::Push, nullptr, a, true}));
    EXPECT_EQ(hooks[1].kind, SceneSwitch::Replace);
    EXPECT_FALSE(hooks[1].queued);
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelowAndAnEmptiedStackEndsTheLoop) {
    recordHook();
    auto* a = ProbeScene::create();
    RefPtr<Scene> holdA(a);
    director()->runWithScene(a);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");
    auto* b = ProbeScene::create();
    RefPtr<Scene> holdB(b);
    hooks.clear();
    director()->pushScene(b);
    // The switch happens at the end of this frame, after the timers, so `a` still gets one tick
    // here. For the same reason the frame that pops `b` adds none, and the count reaches 2 a frame
    // later.
    frames(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(a->cleanups, 0) << "a covered scene waits; its timers are held, not dropped";
    frames(5);
    EXPECT_EQ(ticks, 1);
    director()->popScene();
    frames(1);
    EXPECT_EQ(b->cleanups, 1);
    EXPECT_EQ(a->enters, 2);
    frames(1);
    EXPECT_EQ(ticks, 2);
    // Popping the last scene marks the director as ended at once, but the scene stays up until the
    // next frame cleans it, hence the different checks before and after that frame.
    director()->popScene();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(hooks, (std::vector<HookCall>{{SceneSwitch::Push, a, b, true},
                                            {SceneSwitch::Pop, b, a, true},
                                            {SceneSwitch::Pop, a, nullptr, false}}));
    frames(1);
    EXPECT_EQ(a->cleanups, 1) << "the loop's end takes the last scene down";
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    frames(3);
    EXPECT_EQ(ticks, 2);
}

TEST_F(DirectorTest, PauseHoldsTimersButInputStillArrives) {
    Layer* layer = runLayerScene();
    int touches = 0, ticks = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    layer->schedule([&](float) { ++ticks; }, "tick");
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    director()->queueTouchBegan(0, Vec2(1, 1));
    frames(10);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_NEAR(director()->getTotalTime(), 10.0 / 60, 1e-6) << "the game clock still counts";
    director()->resume();
    frames(1);
    // The ten held frames are not made up for: one frame, one tick.
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, FrameHooksRunInTheirPlaceInTheFrame) {
    Layer* layer = runLayerScene();
    director()->setFrameStartHook([&] { log.push_back("host queue"); });
    director()->setDrawHook([&] { log.push_back("draw"); });
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("touch");
        return false;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    layer->scheduleOnce([&](float) { log.push_back("timer"); }, 0, "t");
    director()->queueTouchBegan(0, Vec2(1, 1));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"host queue", "touch", "timer", "draw"}));
}

TEST_F(DirectorTest, AnAutoreleasedNodeNobodyTookGoesAtTheEndOfTheFrame) {
    std::int64_t before = liveRefCount();
    Node* loose = Node::create();
    Node* kept = Node::create();
    // This reference outweighs the one the pool gives up at the end of the frame. `loose` has no
    // such reference and is gone by then, so it must not be used afterwards.
    kept->retain();
    EXPECT_EQ(liveRefCount(), before + 2);
    frames(1);
    EXPECT_EQ(liveRefCount(), before + 1);
    (void)loose;
    kept->release();
    EXPECT_EQ(liveRefCount(), before);
}

TEST_F(DirectorTest, ResetTakesEverythingDownWhateverState) {
    // Scenes, a pending switch, a transition mid-way, timers holding nodes, listeners, a pushed
    // scene: after the reset, no engine object is left (the fixture checks the count).
    auto* a = ProbeScene::create();
    director()->runWithScene(a);
    RefPtr<Node> held(Node::create());
    // The lambda copies the RefPtr. Once `held` is reset further down, this timer is what keeps
    // the node alive, so the node goes only if the reset really drops the timer.
    a->schedule([held](float) {}, "holder");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, a);
    director()->queueTouchBegan(0, Vec2(1, 1));
    frames(1);  // a touch is now down and claimed
    auto* b = ProbeScene::create();
    director()->pushScene(b);
    frames(1);
    auto* c = ProbeScene::create();
    // One second is 60 frames, so the 10 frames that follow leave the transition unfinished when
    // the reset comes.
    director()->replaceScene(testsupport::SelfFinishingTransition::create(1.0f, c));
    frames(10);
    director()->getEventDispatcher()->setEnabled(false);
    // The reset ends running scenes, which must not be reported: a single call of this hook fails
    // the test.
    director()->setSceneSwitchHook([](SceneSwitch, Scene*, Scene*, bool) { FAIL() << "hooks go first"; });
    director()->pause();
    held.reset();

    Director::reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getActiveTouchCount(), 0u);
}

}  // namespace
}  // namespace engine
