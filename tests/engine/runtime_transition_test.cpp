/*
 * Follows scene changes, with and without a transition in between, and checks what the scenes, the
 * director and the event dispatcher show at each stage. A replaceScene() request takes effect at
 * the end of the frame. The transition then is the running scene while both scenes live under it,
 * until its finish timer queues a second replacement that brings in the incoming scene. The
 * fixture starts with `outgoing` running and `incoming` not yet entered, both writing to one log.
 */
#include <string>
#include <vector>

#include "render/Renderer.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerKeyboard.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime_fixture.h"
#include "runtime_probe.h"

namespace engine {
namespace {

using testsupport::ProbeScene;
using testsupport::RuntimeTest;
using testsupport::SelfFinishingTransition;

class TransitionTest : public RuntimeTest {
protected:
    void TearDown() override {
        // The holds must go before the base TearDown, which compares the number of live objects
        // right after its reset and would count a held scene as a leak.
        holdOut.reset();
        holdIn.reset();
        RuntimeTest::TearDown();
    }
    void SetUp() override {
        RuntimeTest::SetUp();
        outgoing = ProbeScene::create(&log, "out");
        director()->runWithScene(outgoing);
        // Drops the entries of the first scene's start, so a test sees only what its own switch
        // causes.
        log.clear();
        incoming = ProbeScene::create(&log, "in");
        // Held so the tests can read them after the director lets them go.
        holdOut = outgoing;
        holdIn = incoming;
        // Added after the first scene was run, so `entered` holds only scenes that come in during
        // the test.
        director()->addSceneEnterObserver([this](Scene* s) { entered.push_back(s); });
    }
    EventDispatcher* events() { return director()->getEventDispatcher(); }

    ProbeScene* outgoing = nullptr;
    ProbeScene* incoming = nullptr;
    RefPtr<Scene> holdOut, holdIn;
    std::vector<std::string> log;
    std::vector<Scene*> entered;
};

TEST_F(TransitionTest, BothScenesRunAndTheIncomingSceneEntersOnce) {
    int outTicks = 0, inTicks = 0;
    outgoing->schedule([&](float) { ++outTicks; }, "tick");
    incoming->schedule([&](float) { ++inTicks; }, "tick");  // made in init: starts when it enters
    bool transitionGone = false;
    auto* transition = SelfFinishingTransition::create(0.5f, incoming, &transitionGone);
    director()->replaceScene(transition);
    // The outgoing scene ticks in this frame before the switch at its end, which is why it stays
    // one tick ahead of the incoming one: 11 against 10 after ten more frames.
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), transition);
    // No "in:enterDone" yet: the incoming scene has entered, but is told that the transition is
    // over only when it finishes.
    EXPECT_EQ(log, (std::vector<std::string>{"out:exitStart", "in:enter"}));
    EXPECT_EQ(entered, (std::vector<Scene*>{incoming}));
    frames(10);
    EXPECT_EQ(outTicks, 11);
    EXPECT_EQ(inTicks, 10);
    frames(20);  // 30 ticks after it entered, the transition finishes and the switch applies
    EXPECT_EQ(director()->getRunningScene(), incoming);
    EXPECT_TRUE(transitionGone) << "the transition is released after its end";
    // The incoming scene is already running when the transition hands over, so it must not be
    // entered a second time, nor reported again to the observer.
    EXPECT_EQ(incoming->enters, 1);
    EXPECT_EQ(incoming->enterFinished, 1);
    EXPECT_EQ(outgoing->exits, 1);
    EXPECT_EQ(outgoing->cleanups, 1);
    EXPECT_EQ(entered, (std::vector<Scene*>{incoming}));
    EXPECT_TRUE(incoming->isVisible());
    frames(2);
    EXPECT_EQ(outTicks, 31) << "the outgoing scene ran to the transition's end, then stopped";
}

TEST_F(TransitionTest, TheHookIsCalledTwiceThroughATransition) {
    std::vector<std::pair<Scene*, Scene*>> calls;
    director()->setSceneSwitchHook([&](SceneSwitch kind, Scene* running, Scene* in, bool queued) {
        // Holds for both calls: the transition ends by queueing an ordinary replacement, which
        // passes through the hook like the first request.
        EXPECT_EQ(kind, SceneSwitch::Replace);
        EXPECT_TRUE(queued);
        calls.emplace_back(running, in);
        // The banner room squeezes every scene that comes in.
        in->setScaleY(0.9f);
    });
    auto* transition = SelfFinishingTransition::create(0.25f, incoming);
    director()->replaceScene(transition);
    // Enough for the whole run: the switch at frame 1 plus 15 ticks for 0.25 s ends at frame 16.
    frames(20);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(static_cast<Scene*>(outgoing), static_cast<Scene*>(transition)));
    EXPECT_EQ(calls[1].second, incoming);
    EXPECT_EQ(director()->getRunningScene(), incoming);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 0.9f) << "finish resets the scale before the switch, then the hook";
}

TEST_F(TransitionTest, FinishResetsPlacementOfBothScenes) {
    incoming->setPosition(40, 50);
    incoming->setRotation(30);
    incoming->setScale(2);
    outgoing->setScaleY(0.5f);
    auto* transition = SelfFinishingTransition::create(0.1f, incoming);
    director()->replaceScene(transition);
    // The transition ends at frame 1 + 6 = 7. Both scenes stay readable afterwards through the
    // fixture's holds.
    frames(10);
    EXPECT_EQ(incoming->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(incoming->getRotation(), 0);
    EXPECT_FLOAT_EQ(incoming->getScaleX(), 1);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 1);
    EXPECT_FLOAT_EQ(outgoing->getScaleY(), 1);
}

TEST_F(TransitionTest, TheDispatchIsOffForTheTransitionAndOnAtItsEnd) {
    int keys = 0, touches = 0;
    auto* key = EventListenerKeyboard::create();
    key->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++keys; };
    events()->addEventListenerWithSceneGraphPriority(key, incoming);
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return false;
    };
    events()->addEventListenerWithSceneGraphPriority(touch, incoming);
    events()->setEnabled(false);  // the old scene's lock-out, never lifted by the old scene
    director()->replaceScene(SelfFinishingTransition::create(0.5f, incoming));
    frames(1);
    // Frames 2 to 30. The transition entered at the end of frame 1 and needs 30 ticks, so it is
    // still running for the whole loop and ends in frame 31.
    for (int i = 0; i < 29; ++i) {
        director()->queueKey(EventKeyboard::KeyCode::KEY_BACK, false);
        director()->queueTouchBegan(0, Vec2(10, 10));
        director()->queueTouchEnded(0, Vec2(10, 10));
        frames(1);
    }
    EXPECT_FALSE(events()->isEnabled());
    frames(1);
    EXPECT_TRUE(events()->isEnabled()) << "the transition's exit switches the dispatch on";
    EXPECT_EQ(keys + touches, 0);
    director()->queueKey(EventKeyboard::KeyCode::KEY_BACK, false);
    director()->queueTouchBegan(0, Vec2(10, 10));
    frames(1);
    // Exactly one call each: the input of the 29 earlier rounds was discarded while the dispatch
    // was off, not stored for later.
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(touches, 1);
}

TEST_F(TransitionTest, TheWholeDispatchSwitchOutlivesADirectSceneChange) {
    int keys = 0;
    auto* key = EventListenerKeyboard::create();
    key->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++keys; };
    events()->addEventListenerWithSceneGraphPriority(key, incoming);
    events()->setEnabled(false);
    director()->replaceScene(incoming);
    frames(1);
    director()->queueKey(EventKeyboard::KeyCode::KEY_BACK, false);
    frames(1);
    EXPECT_EQ(keys, 0) << "no transition: the lock-out carries into the new scene";
    events()->setEnabled(true);
    director()->queueKey(EventKeyboard::KeyCode::KEY_BACK, false);
    frames(1);
    // One, not two, because the key queued under the lock-out is not delivered afterwards.
    EXPECT_EQ(keys, 1);
}

TEST_F(TransitionTest, RunningSceneIsTheTransitionWhileItRuns) {
    auto* transition = SelfFinishingTransition::create(1.0f, incoming);
    director()->replaceScene(transition);
    EXPECT_EQ(director()->getRunningScene(), outgoing) << "deferred to the end of the frame";
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_EQ(transition->getOutScene(), outgoing);
    EXPECT_EQ(transition->getInScene(), incoming);
    EXPECT_FLOAT_EQ(transition->getDuration(), 1.0f);
}

// Keeps the order in which nodes are submitted and draws nothing, so a visit can be checked
// without a graphics context.
struct DrawLog : Renderer {
    std::vector<Node*> nodes;
    void submit(Node* node, const AffineTransform&) override { nodes.push_back(node); }
    void drawTexture(const Texture2D*, const Rect&, const Size&, const AffineTransform&, Color4B, BlendFunc, bool,
                     bool) override {}
    void fillRect(const Rect&, const AffineTransform&, Color4B, BlendFunc) override {}
};

TEST_F(TransitionTest, DrawsTheOutgoingThenTheIncomingSceneThenItsOwnChildren) {
    auto* transition = SelfFinishingTransition::create(1.0f, incoming);
    Node* picture = Node::create();
    transition->addChild(picture, 2);
    director()->replaceScene(transition);
    frames(1);
    DrawLog draw;
    director()->visitRunningScene(draw);
    // Both scenes come before the transition's own node, so a picture added to the transition
    // covers them.
    EXPECT_EQ(draw.nodes, (std::vector<Node*>{outgoing, incoming, transition, picture}));
    // Called by hand because the timer for it is due only 30 ticks after the entry, and just one
    // frame has run.
    transition->hideOutShowIn();
    draw.nodes.clear();
    director()->visitRunningScene(draw);
    EXPECT_EQ(draw.nodes, (std::vector<Node*>{incoming, transition, picture}));
}

TEST_F(TransitionTest, AReplacementDuringTheTransitionTakesBothScenesDown) {
    auto* transition = SelfFinishingTransition::create(1.0f, incoming);
    director()->replaceScene(transition);
    frames(5);
    auto* third = ProbeScene::create(&log, "third");
    director()->replaceScene(third);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), third);
    // Cut off after a few ticks, the transition still has charge of both scenes, so its own end
    // must also exit and clean up the incoming scene it never handed over.
    EXPECT_EQ(outgoing->cleanups, 1);
    EXPECT_EQ(incoming->exits, 1);
    EXPECT_EQ(incoming->cleanups, 1);
    EXPECT_TRUE(events()->isEnabled());
    // Runs to frame 66, past frame 61, where a surviving finish timer would have put `incoming` in
    // place of `third`.
    frames(60);  // the old transition's finish timer went with it
    EXPECT_EQ(director()->getRunningScene(), third);
}

TEST_F(TransitionTest, InitRejectsAMissingOrRunningScene) {
    EXPECT_EQ(TransitionScene::create(0.5f, nullptr), nullptr);
    // The running scene is the one a transition would leave, so it cannot also be the one that
    // comes in. The leak check at the end covers the rejected transition objects.
    EXPECT_EQ(TransitionScene::create(0.5f, outgoing), nullptr);
}

}  // namespace
}  // namespace engine
