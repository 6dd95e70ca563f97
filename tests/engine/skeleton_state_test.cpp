#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

using namespace engine;

namespace {

// Bone "b": "Loop1" moves x 0 -> 10 over 1 s, "Two" moves y 0 -> 20 over 2 s, "Turn" rotates
// 0 -> 90 over 0.5 s, "Still" has no keys. Slot "eye" on b: "Blink" keys its colour and
// attachment, "Look" keys only b's x.
const char* kJson = R"({
  "bones": [ { "name": "b" } ],
  "slots": [ { "name": "eye", "bone": "b", "attachment": "open" } ],
  "skins": { "default": { "eye": { "open": { "width": 10, "height": 10 }, "shut": { "width": 10, "height": 2 } } } },
  "animations": {
    "Loop1": { "bones": { "b": { "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 10 } ] } } },
    "Two":   { "bones": { "b": { "translate": [ { "time": 0, "y": 0 }, { "time": 2, "y": 20 } ] } } },
    "Turn":  { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 90 } ] } } },
    "Still": { },
    "Blink": { "slots": { "eye": {
      "color": [ { "time": 0, "color": "ffffff80" }, { "time": 1, "color": "ffffffff" } ],
      "attachment": [ { "time": 0.5, "name": "shut" }, { "time": 0.75, "name": null } ] } } },
    "Late":  { "bones": { "b": { "translate": [ { "time": 0.5, "x": 7 } ] } } }
  }
})";

class SkeletonStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        data = SkeletonData::parse(kJson, nullptr, "state.json", error);
        ASSERT_TRUE(data) << error;
        skeleton = std::make_unique<Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
        LogCapture::instance().clear();
    }

    // One frame as a skeleton node runs it.
    void step(double dt) {
        state->update(dt);
        state->apply(*skeleton);
        skeleton->updateWorldTransform();
    }
    void run(double seconds, double dt = 1.0 / 60) {
        const int frames = int(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) step(dt);
    }
    std::string current(int track) const {
        TrackEntry* entry = state->getCurrent(track);
        return entry ? entry->getAnimationName() : "";
    }
    Bone& bone() { return skeleton->bones()[0]; }

    std::shared_ptr<const SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

}  // namespace

TEST_F(SkeletonStateTest, QueuedEntryStartsAfterOnePassOfALoopingEntry) {
    ASSERT_TRUE(state->setAnimation(0, "Two", true));
    TrackEntry* queued = state->addAnimation(0, "Loop1", false, 0);
    ASSERT_TRUE(queued);
    EXPECT_EQ(state->getCurrent(0)->getNext(), queued);
    EXPECT_DOUBLE_EQ(queued->getDelay(), 2.0);

    run(1.9);
    EXPECT_EQ(current(0), "Two");
    EXPECT_NEAR(bone().getY(), 19, 1e-3);
    step(0.25);  // crosses 2.0 s by 0.15: the overshoot is carried
    EXPECT_EQ(current(0), "Loop1");
    EXPECT_NEAR(state->getCurrent(0)->getTrackTime(), 0.15, 1e-9);
    EXPECT_NEAR(bone().getX(), 1.5, 1e-3);
    EXPECT_EQ(state->getCurrent(0)->getNext(), nullptr);
}

TEST_F(SkeletonStateTest, QueuedBehindALoopPartWayThroughWaitsForThatPassToEnd) {
    state->setAnimation(1, "Loop1", true);
    run(2.5);
    TrackEntry* queued = state->addAnimation(1, "Two", true, 0);
    ASSERT_TRUE(queued);
    EXPECT_NEAR(queued->getDelay(), 3.0, 1e-9);
    run(0.45);
    EXPECT_EQ(current(1), "Loop1");
    run(0.1);
    EXPECT_EQ(current(1), "Two");
}

TEST_F(SkeletonStateTest, ChainsAndDelays) {
    // Empty track: the first add starts at once; the next waits one pass of it; a positive
    // delay counts from the previous entry's start.
    ASSERT_TRUE(state->addAnimation(2, "Turn", false, 0));
    EXPECT_EQ(current(2), "Turn");
    state->addAnimation(2, "Loop1", false, 0);
    TrackEntry* third = state->addAnimation(2, "Two", false, 0.25f);
    EXPECT_DOUBLE_EQ(state->getCurrent(2)->getNext()->getDelay(), 0.5);
    EXPECT_DOUBLE_EQ(third->getDelay(), 0.25);

    // One long step runs through both switches, carrying the time on.
    step(0.8);
    EXPECT_EQ(current(2), "Two");
    EXPECT_NEAR(state->getCurrent(2)->getTrackTime(), 0.05, 1e-9);

    // A delayed add on an empty track waits before its clock runs.
    state->addAnimation(3, "Loop1", false, 0.5f);
    EXPECT_EQ(current(3), "Loop1");
    step(0.75);
    EXPECT_NEAR(state->getCurrent(3)->getTrackTime(), 0.25, 1e-9);
}

TEST_F(SkeletonStateTest, SetDropsTheQueueAndAnUnknownNameChangesNothing) {
    state->setAnimation(0, "Loop1", true);
    state->addAnimation(0, "Two", false, 0);
    TrackEntry* entry = state->setAnimation(0, "Turn", false);
    ASSERT_TRUE(entry);
    EXPECT_EQ(state->getCurrent(0), entry);
    EXPECT_EQ(entry->getNext(), nullptr);

    EXPECT_EQ(state->setAnimation(0, "Nope", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "Nope", true, 0), nullptr);
    EXPECT_EQ(state->setAnimation(1, "Nope", true), nullptr);
    EXPECT_EQ(state->getCurrent(0), entry);
    EXPECT_EQ(entry->getNext(), nullptr);
    EXPECT_EQ(state->getCurrent(1), nullptr);
    EXPECT_TRUE(LogCapture::instance().contains("Nope"));

    EXPECT_EQ(state->setAnimation(-1, "Turn", true), nullptr);
    EXPECT_EQ(state->getCurrent(-1), nullptr);
    EXPECT_EQ(state->getCurrent(7), nullptr);
}

TEST_F(SkeletonStateTest, NonLoopingEntryStaysCurrentHoldingItsLastPose) {
    TrackEntry* entry = state->setAnimation(0, "Turn", false);
    EXPECT_FALSE(entry->getLoop());
    run(3);
    ASSERT_EQ(state->getCurrent(0), entry);
    EXPECT_TRUE(entry->isComplete());
    EXPECT_NEAR(bone().getRotation(), 90, 1e-4);
    EXPECT_DOUBLE_EQ(entry->getAnimationTime(), 0.5);

    // Queued behind a finished entry: starts on the next update.
    state->addAnimation(0, "Loop1", true, 0);
    step(0.1);
    EXPECT_EQ(current(0), "Loop1");
    EXPECT_NEAR(state->getCurrent(0)->getTrackTime(), 0.1, 1e-9);
}

TEST_F(SkeletonStateTest, LoopingWrapsAndAZeroLengthAnimationHolds) {
    state->setAnimation(0, "Loop1", true);
    run(2.25);
    EXPECT_NEAR(bone().getX(), 2.5, 1e-3);
    EXPECT_NEAR(state->getCurrent(0)->getTrackTime(), 2.25, 1e-9);

    state->setAnimation(0, "Still", true);
    run(1);
    EXPECT_DOUBLE_EQ(state->getCurrent(0)->getAnimationTime(), 0);
    EXPECT_EQ(current(0), "Still");
}

TEST_F(SkeletonStateTest, LaterTracksOverrideEarlierOnes) {
    state->setAnimation(0, "Loop1", true);
    state->setAnimation(1, "Turn", false);
    state->setAnimation(2, "Late", false);
    step(0.25);
    // Track 2 has no key yet (its first is at 0.5 s), so track 0 shows through; track 1 turns.
    EXPECT_NEAR(bone().getX(), 2.5, 1e-3);
    EXPECT_NEAR(bone().getRotation(), 45, 1e-3);
    step(0.5);
    EXPECT_NEAR(bone().getX(), 7, 1e-4);
    EXPECT_NEAR(bone().getRotation(), 90, 1e-3);

    state->clearTrack(2);
    EXPECT_EQ(state->getCurrent(2), nullptr);
    step(0.125);
    EXPECT_NEAR(bone().getX(), 8.75, 1e-3);
    state->clearTracks();
    EXPECT_EQ(state->getCurrent(0), nullptr);
    EXPECT_EQ(state->getCurrent(1), nullptr);
    state->clearTrack(40);  // nothing there: no harm
}

TEST_F(SkeletonStateTest, SlotTimelinesOverrideAWrittenAlpha) {
    Slot* eye = skeleton->findSlot("eye");
    ASSERT_TRUE(eye);

    // Hidden by hand: an animation that does not key the slot leaves it hidden.
    eye->getColor().a = 0;
    state->setAnimation(0, "Loop1", true);
    step(0.1);
    EXPECT_FLOAT_EQ(eye->getColor().a, 0);

    // One that keys the colour takes over.
    state->setAnimation(1, "Blink", false);
    step(0.5);
    EXPECT_NEAR(eye->getColor().a, (128 + 127 * 0.5) / 255.0, 1e-3);
    ASSERT_TRUE(eye->getAttachment());
    EXPECT_EQ(eye->getAttachment()->name, "shut");
    step(0.3);
    EXPECT_EQ(eye->getAttachment(), nullptr);  // a null key shows nothing

    // Before the first attachment key the lowest track shows the set-up attachment.
    state->clearTracks();
    state->setAnimation(0, "Blink", false);
    step(0.1);
    ASSERT_TRUE(eye->getAttachment());
    EXPECT_EQ(eye->getAttachment()->name, "open");
}

TEST_F(SkeletonStateTest, ListenerHearsStartCompleteAndEnd) {
    std::vector<std::string> heard;
    state->setListener([&](const TrackEvent& event) {
        const char* type = event.type == TrackEvent::Type::Start ? "start" :
                           event.type == TrackEvent::Type::Complete ? "complete" : "end";
        heard.push_back(std::string(type) + " " + event.animation);
        // Changing the state from inside the listener is safe.
        if (event.type == TrackEvent::Type::Complete && event.animation == "Turn") state->setAnimation(0, "Two", false);
    });
    state->setAnimation(0, "Loop1", true);
    state->addAnimation(0, "Turn", false, 0);
    run(1.6);
    EXPECT_EQ(current(0), "Two");
    EXPECT_EQ(heard, (std::vector<std::string>{"start Loop1", "complete Loop1", "end Loop1", "start Turn",
                                               "complete Turn", "end Turn", "start Two"}));
}
