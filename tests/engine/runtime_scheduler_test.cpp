/*
 * Pins down when scheduled callbacks fire, counted in frames of 1/60 s since the reset. The
 * fixture puts a running layer in place; tests schedule on it or on nodes below it, step the
 * director and compare the "name@frame" entries that the callbacks leave in `calls`. Many
 * callbacks capture test locals by reference, so no frame may run once a test body has returned.
 */
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/Scheduler.h"
#include "runtime_fixture.h"
#include "scene/Node.h"

namespace engine {
namespace {

using testsupport::RuntimeTest;

class SchedulerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        layer = runLayerScene();
    }
    /// A callback that records the frame number of each call under `name`.
    Node::TimerCallback record(const std::string& name) {
        // The name is copied because the callback outlives the argument; the frame number is read
        // at the call, not when the callback is made.
        return [this, name](float) { calls.push_back(name + "@" + std::to_string(frameNo())); };
    }
    std::vector<std::string> callsOf(const std::string& name) const {
        std::vector<std::string> out;
        // The "@" is part of the prefix, so asking for "t" does not also return "tick@30".
        for (const auto& c : calls)
            if (c.rfind(name + "@", 0) == 0) out.push_back(c);
        return out;
    }

    Layer* layer = nullptr;
    std::vector<std::string> calls;
};

// `delay` runs up to the first call and `interval` between later ones. `repeat` counts the calls
// after the first, so 2 means three calls.
struct FormCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<int> expectedFrames;  // within the first 100 frames
};

TEST_F(SchedulerTest, FormsFireAtTheFirstTickAtOrAfterTheirDueTime) {
    // A due time between frames rounds up: 0.51 s lies between frame 30 (0.5 s) and frame 31
    // (about 0.517 s), so the call comes at 31. With delay 1.0, interval 0.5 and repeat 1 the
    // calls come at 60 and 60 + 30 = 90.
    const std::vector<FormCase> cases = {
        {"once after 0.5 s", 0, 0, 0.5f, {30}},
        {"once after 1.0 s (60 float steps reach it)", 0, 0, 1.0f, {60}},
        {"delay 0 means the next tick", 0, 0, 0, {1}},
        {"repeat 2 gives 3 calls", 0.25f, 2, 0.25f, {15, 30, 45}},
        {"repeat 1 with a longer delay", 0.5f, 1, 1.0f, {60, 90}},
        {"forever every 0.5 s", 0.5f, Scheduler::REPEAT_FOREVER, 0.5f, {30, 60, 90}},
        {"between frames: due at 0.51 s", 0, 0, 0.51f, {31}},
        {"every frame, three times", 0, 2, 0, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the frame count for each case and drops the previous timer, whose callback
        // refers to a `got` that no longer exists. The old layer goes with its scene, so `layer`
        // has to be set again.
        Director::reset();
        layer = runLayerScene();
        std::vector<int> got;
        layer->schedule([&](float) { got.push_back(static_cast<int>(frameNo())); }, c.interval, c.repeat, c.delay,
                        "t");
        frames(100);
        EXPECT_EQ(got, c.expectedFrames);
    }
}

TEST_F(SchedulerTest, RepeatCountIsCallsMinusOne) {
    int n = 0;
    layer->schedule([&](float) { ++n; }, 0.0f, 155, 0.0f, "pulse");
    // The calls take frames 1 to 156; the remaining 144 frames show that the timer has ended by
    // itself.
    frames(300);
    EXPECT_EQ(n, 156);
    EXPECT_FALSE(layer->isScheduled("pulse"));
}

TEST_F(SchedulerTest, EveryFrameAndIntervalFormsOfTheNode) {
    int everyFrame = 0, everyHalf = 0;
    layer->schedule([&](float) { ++everyFrame; }, "frame");
    layer->schedule([&](float) { ++everyHalf; }, 0.5f, "half");  // first call after the interval
    frames(29);
    EXPECT_EQ(everyFrame, 29);
    EXPECT_EQ(everyHalf, 0);
    frames(1);
    EXPECT_EQ(everyHalf, 1);
}

TEST_F(SchedulerTest, ReschedulingAPendingTimerKeepsItsDueTime) {
    int fired = 0;
    layer->scheduleOnce([&](float) { ++fired; }, 1.0f, "once");
    frames(30);
    layer->scheduleOnce([&](float) { fired += 100; }, 1.0f, "once");  // no second timer, no new time
    frames(29);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1) << "the first callback is kept; the request only touched the interval";
    // Runs on to frame 180, past frame 90, where a second or restarted timer would have fired.
    frames(120);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, ReschedulingChangesOnlyTheInterval) {
    layer->schedule(record("t"), 1.0f, "t");
    frames(30);
    // The pending first call stays at frame 60. The new interval counts from there in steps of 15
    // frames: 75, 90, 105 and 120, the last frame run.
    layer->schedule(record("t"), 0.25f, "t");
    frames(90);
    EXPECT_EQ(callsOf("t"), (std::vector<std::string>{"t@60", "t@75", "t@90", "t@105", "t@120"}));
}

TEST_F(SchedulerTest, MoveTheTimeByUnschedulingFirst) {
    layer->scheduleOnce(record("lock"), 0.5f, "lock");
    frames(10);
    // Frees the key, so the next request makes a new timer that counts from now: frame 10 + 90 =
    // 100.
    layer->unschedule("lock");
    layer->scheduleOnce(record("lock"), 1.5f, "lock");
    frames(200);
    EXPECT_EQ(callsOf("lock"), (std::vector<std::string>{"lock@100"}));
}

TEST_F(SchedulerTest, TimersDueInOneTickFireInSchedulingOrder) {
    Node* other = Node::create();
    layer->addChild(other);
    // The two nodes alternate and the names are out of order, so neither grouping by node (c, b,
    // a) nor sorting by key would pass.
    other->scheduleOnce(record("c"), 1.0f, "c");
    layer->scheduleOnce(record("a"), 1.0f, "a");
    other->scheduleOnce(record("b"), 1.0f, "b");
    frames(30);
    // Scheduled later with a shorter delay: due in the same tick, so it comes after the others.
    layer->scheduleOnce(record("d"), 0.5f, "d");
    frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"c@60", "a@60", "b@60", "d@60"}));
}

TEST_F(SchedulerTest, ATimerScheduledDuringATickWaitsForTheNextTick) {
    layer->scheduleOnce(
        [&](float) {
            calls.push_back("first@" + std::to_string(frameNo()));
            // With delay 0 this is due at once. If it could run in the same tick, callbacks that
            // schedule each other could keep one tick going without end.
            layer->scheduleOnce(record("inner"), 0, "inner");
            layer->scheduleUpdate();  // the layer's update does nothing; it must not run this tick either
        },
        0, "outer");
    frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@1", "inner@2"}));
}

TEST_F(SchedulerTest, TimersMadeByInputCountFromTheFrameOfTheTouch) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        layer->scheduleOnce(record("lockout"), 0.5f, "lockout");
        layer->scheduleOnce(record("burst"), 0, "burst");  // delay 0: this frame's tick
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer);
    frames(9);
    // Queued after frame 9 and delivered in frame 10, ahead of that frame's timers. Frame 10's own
    // 1/60 s is not counted towards the delay, so 0.5 s ends at 10 + 30 = 40, not 39.
    director()->queueTouchBegan(0, Vec2(1, 1));
    frames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"burst@10", "lockout@40"}));
}

TEST_F(SchedulerTest, AOneShotMayScheduleItselfAgainFromItsOwnCall) {
    // Needs a named std::function, because the callback passes itself on; it is captured by
    // reference and must outlive its timers.
    std::function<void(float)> again = [&](float) {
        calls.push_back("again@" + std::to_string(frameNo()));
        // The finished timer must have given up its key before its callback runs. Otherwise this
        // request would only touch the old timer's interval and no second call would follow.
        if (calls.size() < 3) layer->scheduleOnce(again, 0.5f, "again");
    };
    layer->scheduleOnce(again, 0.5f, "again");
    frames(200);
    EXPECT_EQ(calls, (std::vector<std::string>{"again@30", "again@60", "again@90"}));
}

TEST_F(SchedulerTest, PausedTargetsAccumulateNoTimeAndNeverCatchUp) {
    // Held here because removeChild() below gives up the parent's reference while the test still
    // needs the node.
    RefPtr<Node> node(Node::create());
    layer->addChild(node.get());
    node->scheduleOnce(record("once"), 1.0f, "once");
    node->schedule(record("tick"), 0.5f, "tick");
    frames(30);  // "tick" fired once; "once" has 0.5 s to go
    layer->removeChild(node.get(), false);  // exit without clean-up: held, not dropped
    frames(300);
    EXPECT_EQ(callsOf("once").size(), 0u);
    EXPECT_EQ(callsOf("tick").size(), 1u) << "no calls while held";
    // Back after frame 330 with 0.5 s left on both timers, so both fire at 360. The ten intervals
    // of "tick" that passed in between are not made up.
    layer->addChild(node.get());
    frames(29);
    EXPECT_EQ(callsOf("once").size(), 0u);
    frames(1);
    EXPECT_EQ(callsOf("once"), (std::vector<std::string>{"once@360"}));
    EXPECT_EQ(callsOf("tick"), (std::vector<std::string>{"tick@30", "tick@360"}));
}

TEST_F(SchedulerTest, DirectorPauseStopsTimersWithoutCatchUp) {
    layer->scheduleOnce(record("once"), 1.0f, "once");
    frames(30);
    director()->pause();
    // Paused frames advance the frame number but not the timers' time, so the call comes at 30 +
    // 120 + 30 = 180.
    frames(120);
    EXPECT_TRUE(calls.empty());
    director()->resume();
    frames(29);
    EXPECT_TRUE(calls.empty());
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"once@180"}));
}

TEST_F(SchedulerTest, TimersMadeBeforeEnterStartAtEnterAndCleanupDropsThem) {
    Layer* fresh = Layer::create();  // as a scene's init() would, before any switch
    fresh->scheduleOnce(record("vocal"), 1.0f, "vocal");
    fresh->scheduleUpdate();
    RefPtr<Scene> next(Scene::create());  // held across frames, as a loading screen would
    next->addChild(fresh);
    frames(30);
    director()->replaceScene(next.get());
    // From here the director's reference has to keep the queued scene alive until the switch.
    next.reset();
    frames(1);  // the switch happens at the end of this frame
    ASSERT_TRUE(fresh->isRunning());
    // The layer entered at the end of frame 31, so its 1 s ends at 31 + 60 = 91; the 30 frames
    // before the entry count for nothing.
    frames(59);
    EXPECT_TRUE(calls.empty());
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"vocal@91"}));

    Node* child = Node::create();
    fresh->addChild(child);
    child->scheduleOnce(record("dropped"), 0.5f, "dropped");
    child->scheduleUpdate();
    fresh->removeChild(child, true);
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(child));
    // Zero although `fresh` still has its update scheduled: updates are not part of this count,
    // and "vocal" left it after its single call.
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, UnscheduleAllIncludesTheUpdate) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* counter = createAutoreleased<Counter>();
    layer->addChild(counter);
    counter->scheduleUpdate();
    // Not due before frame 6, while the test runs only four frames, so isScheduled() has to show
    // that it was dropped.
    counter->schedule([](float) {}, 0.1f, "t");
    frames(2);
    EXPECT_EQ(counter->updates, 2);
    counter->unscheduleAllCallbacks();
    frames(2);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_FALSE(counter->isScheduled("t"));
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersAndGetTheFrameTime) {
    struct Updater : Node {
        std::vector<std::string>* log = nullptr;
        float lastDt = 0;
        void update(float dt) override {
            lastDt = dt;
            log->push_back("update");
        }
    };
    auto* updater = createAutoreleased<Updater>();
    // Must be set before the first frame, since update() uses the pointer without a check.
    updater->log = &calls;
    layer->addChild(updater);
    layer->schedule([&](float) { calls.push_back("timer"); }, "timer");  // scheduled first
    updater->scheduleUpdate();
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "timer"}));
    EXPECT_FLOAT_EQ(updater->lastDt, testsupport::kFrame);
}

TEST_F(SchedulerTest, MemberFunctionTimersAreKeyedByTheFunction) {
    struct Scene1 : Layer {
        int vocal = 0, tap = 0;
        void Start_Vocal(float) { ++vocal; }
        void Tap_Sound() { ++tap; }
    };
    auto* s = createAutoreleased<Scene1>();
    layer->addChild(s);
    s->scheduleOnce(&Scene1::Start_Vocal, 1.0f);
    s->scheduleOnce(&Scene1::Start_Vocal, 0.1f);  // the same timer: still due at 1.0 s
    // A member function without the time argument is accepted too. Its calls come at frames 30 and
    // 60, which gives the 2 below.
    s->schedule(&Scene1::Tap_Sound, 0.5f);
    EXPECT_TRUE(s->isScheduled(&Scene1::Start_Vocal));
    frames(59);
    EXPECT_EQ(s->vocal, 0);
    frames(1);
    EXPECT_EQ(s->vocal, 1);
    EXPECT_EQ(s->tap, 2);
    s->unschedule(&Scene1::Tap_Sound);
    // Runs to frame 120, where a timer still scheduled would have brought the count to 4.
    frames(60);
    EXPECT_EQ(s->tap, 2);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleRemoveNodesAndCancelTheirParent) {
    Node* parent = Node::create();
    layer->addChild(parent);
    Node* child = Node::create();
    parent->addChild(child);
    parent->scheduleOnce(record("parent-later"), 1.0f, "later");
    // The child cancels all of its parent's timers and then removes itself: the redirect pattern.
    child->scheduleOnce(
        [&, child](float) {
            calls.push_back("child");
            // Drops "later", due at frame 60, as well as "same", which is already due in the tick
            // now running.
            parent->unscheduleAllCallbacks();
            child->removeFromParent();  // the last reference goes; the call must still finish safely
            // Uses the callback's captures after its node has gone, so the running callback must
            // not be destroyed along with the node's timers.
            calls.push_back("after-remove");
        },
        0.5f, "redirect");
    // Due in the same tick as the redirect, scheduled after it: it must be skipped.
    parent->scheduleOnce(record("parent-same-tick"), 0.5f, "same");
    frames(120);
    EXPECT_EQ(calls, (std::vector<std::string>{"child", "after-remove"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(SchedulerTest, ANodeFreedDuringATickLeavesNoDanglingTimer) {
    Node* doomed = Node::create();
    layer->addChild(doomed);
    doomed->schedule([](float) {}, "tick");
    // Removal without clean-up only holds the "tick" timer, so it is the node's destruction that
    // has to take it out of the scheduler.
    layer->scheduleOnce([&](float) { layer->removeChild(doomed, false); }, 0, "kill");  // no clean-up
    frames(3);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u) << "the freed node's timer went with it";
}

}  // namespace
}  // namespace engine
