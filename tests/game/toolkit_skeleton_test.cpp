// The skeleton helpers, the two skeleton actions and the bone-following sprite, on a small
// skeleton written here.
#include <string>

#include "actions/Actions.h"
#include "io/Image.h"
#include "scene/SkeletonNode.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/SetAnimation.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit_fixture.h"

using namespace engine;
using toolkit_test::ToolkitTest;

namespace {

// Builds a skeleton from the JSON below and drives the helpers, the actions and the bone-following
// sprite against it. The bone L_eyeball has a rotation and two different scales, so a swapped axis
// or a wrong sign shows up in the numbers. Parsed data becomes a node on a running layer, already
// playing Idle, and the tests change its slots, tracks and bones from there. Actions and sprites
// take effect as frames are stepped, so most checks follow a frames or runFor call. Some tests
// remove the skeleton halfway to see what its users do without it.
const char* const kPatient = R"({
  "skeleton": { "spine": "3.6.53" },
  "bones": [
    { "name": "root" },
    { "name": "L_eyeball", "parent": "root", "x": 100, "y": 50, "rotation": 20, "scaleX": 1.2, "scaleY": 0.8 }
  ],
  "slots": [
    { "name": "mask", "bone": "root" },
    { "name": "mask_shadow", "bone": "root" },
    { "name": "frame1", "bone": "L_eyeball", "color": "ffffff40" },
    { "name": "chair", "bone": "root" }
  ],
  "animations": {
    "Idle": { "bones": { "L_eyeball": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1.0, "angle": 0 } ] } } },
    "Tap_1": { "bones": { "root": { "translate": [ { "time": 0, "x": 0 }, { "time": 0.5, "x": 0 } ] } } },
    "blink": { "slots": { "mask": { "color": [ { "time": 0, "color": "ffffffff" }, { "time": 0.4, "color": "ffffffff" } ] } } }
  }
})";

// Gives each test a new skeleton node at (300, 200) with z 5, plus a cached picture for sprites.
// Parsing is asserted first, because nothing after it makes sense without the data.
class SkeletonKit : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        std::string error;
        data = SkeletonData::parse(kPatient, nullptr, "patient.json", error);
        ASSERT_TRUE(data) << error;
        layer = runLayerScene();
        patient = createSkeletonAnimationWithData(layer, data, 1.0f, Vec2(300, 200), 5);
        // A picture for the bone-following sprites, without touching the asset pack.
        Image picture;
        picture.initWithColor(30, 20, Color4B::WHITE);
        // Sprites ask for their picture by name, so caching the image as "piece.png" lets
        // SkeletonSprite::create find it without a file.
        TextureCache::getInstance()->addImage(picture, "piece.png");
    }
    void TearDown() override {
        // The fixture object outlives TearDown, so the test's share of the data is let go here,
        // before the base takes the toolkit down.
        data.reset();
        ToolkitTest::TearDown();
    }
    // Reads the slot's current alpha, from 0 to 1. The lookup result is not checked, so pass a
    // slot that kPatient defines.
    float alpha(const char* slot) { return patient->findSlot(slot)->getColor().a; }

    std::shared_ptr<const SkeletonData> data;
    Layer* layer = nullptr;
    // Borrowed from the layer. A test that removes the node sets this to null so that nothing uses
    // it afterwards.
    SkeletonNode* patient = nullptr;
};

TEST_F(SkeletonKit, FactoryFromDataPlaysIdleAndTheFileFactoryPlaysNothing) {
    EXPECT_EQ(patient->getParent(), layer);
    EXPECT_EQ(patient->getLocalZOrder(), 5);
    ASSERT_NE(patient->getCurrent(0), nullptr);
    EXPECT_EQ(patient->getCurrent(0)->getAnimationName(), "Idle");
    EXPECT_TRUE(patient->getCurrent(0)->getLoop());
    // Neither file exists, yet a node still comes back, scaled and attached to the layer, with an
    // empty track 0.
    SkeletonNode* fromFiles = createSkeletonAnimation(layer, "none.json", "none.atlas", 0.5f, Vec2(1, 2), 3);
    EXPECT_EQ(fromFiles->getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(fromFiles->getScale(), 0.5f);
    EXPECT_EQ(fromFiles->getParent(), layer);
}

TEST_F(SkeletonKit, SlotsHideAndShowByNameAndFragment) {
    // The data gives frame1 the alpha 0x40, about 0.25, so reading 1.0 proves that showing a slot
    // does not restore its authored colour.
    ShowSlot(patient, "frame1");
    EXPECT_FLOAT_EQ(alpha("frame1"), 1.0f) << "shown in full whatever the file said";
    HideSlot(patient, "chair");
    EXPECT_FLOAT_EQ(alpha("chair"), 0.0f);

    // The log is emptied so that the absence of "Hidden 2" speaks for this call alone. Two slots
    // match the fragment, so the logged number is not a running total.
    LogCapture::instance().clear();
    HideSlotSubStr(patient, "mask");
    EXPECT_FLOAT_EQ(alpha("mask"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("mask_shadow"), 0.0f) << "a fragment, not an equality";
    EXPECT_FLOAT_EQ(alpha("frame1"), 1.0f);
    EXPECT_TRUE(LogCapture::instance().contains("Slot mask_shadow"));
    EXPECT_TRUE(LogCapture::instance().contains("Str mask"));
    EXPECT_TRUE(LogCapture::instance().contains("Hidden 1"));
    EXPECT_FALSE(LogCapture::instance().contains("Hidden 2"));

    ShowSlotSubStr(patient, "");
    for (const char* slot : {"mask", "mask_shadow", "frame1", "chair"}) EXPECT_FLOAT_EQ(alpha(slot), 1.0f) << slot;
    HideSlotSubStr(patient, "");
    for (const char* slot : {"mask", "mask_shadow", "frame1", "chair"}) EXPECT_FLOAT_EQ(alpha(slot), 0.0f) << slot;
}

TEST_F(SkeletonKit, AMissingSlotIsIgnoredWithALogLine) {
    LogCapture::instance().clear();
    HideSlot(patient, "blanket");
    ShowSlot(patient, "blanket");
    EXPECT_TRUE(LogCapture::instance().contains("HideSlot: no slot \"blanket\""));
    EXPECT_TRUE(LogCapture::instance().contains("ShowSlot: no slot \"blanket\""));
}

// A duration is the time of the animation's last key: 1.0 for Idle and 0.5 for Tap_1. Names are
// case-sensitive, and an unknown one gives 0 rather than an error, so "idle" reads 0.
TEST_F(SkeletonKit, AnimationLookups) {
    struct Case {
        const char* name;
        float duration;
    } cases[] = {{"Idle", 1.0f}, {"Tap_1", 0.5f}, {"idle", 0.0f}, {"sneeze", 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GetAnimationDuration(patient, c.name), c.duration) << c.name;

    EXPECT_TRUE(CompareRunningAnimation(patient, "Idle"));
    patient->addAnimation(0, "blink", false);
    EXPECT_FALSE(CompareRunningAnimation(patient, "blink")) << "a queued entry does not count";
    patient->clearTracks();
    EXPECT_FALSE(CompareRunningAnimation(patient, "Idle"));

    // Tap_1 is the one tap animation in the data, so the random choice has a fixed answer. It
    // works even though the tracks have just been cleared.
    EXPECT_EQ(GetRandomTapAnimation(patient), "Tap_1");
    LogCapture::instance().clear();
    PrintAllAnimation(patient);
    EXPECT_TRUE(LogCapture::instance().contains("Tap_1,0.500000"));
}

TEST_F(SkeletonKit, AddAnimationQueuesOnceWhileTheSequenceMovesOn) {
    // Tap_1 runs for 0.5 s, so it is still current after one frame and blink has to wait behind
    // it.
    patient->setAnimation(0, "Tap_1", false);
    bool movedOn = false;
    {
        std::string name = "blink";  // gone before the action runs: the action keeps a copy
        layer->runAction(Sequence::create(AddAnimation::create(patient, name.c_str(), false),
                                          CallFunc::create([&movedOn] { movedOn = true; }), DelayTime::create(1.0f),
                                          nullptr));
    }
    // One frame is enough for the sequence to pass the action and reach the callback, so queueing
    // does not wait for the animation to play.
    frames(1);
    EXPECT_TRUE(movedOn);
    TrackEntry* current = patient->getCurrent(0);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(current->getNext(), nullptr);
    EXPECT_EQ(current->getNext()->getAnimationName(), "blink");
    EXPECT_EQ(current->getNext()->getNext(), nullptr) << "queued once";
    // Long enough for Tap_1 to end and blink to take over. The empty queue behind blink shows that
    // the rest of the sequence added nothing more.
    runFor(1.2);
    EXPECT_EQ(patient->getCurrent(0)->getAnimationName(), "blink");
    EXPECT_EQ(patient->getCurrent(0)->getNext(), nullptr);
}

// The bone is turned to 75 by hand and blink has no bone keys, so the 20 read afterwards is the
// set-up pose and not something the new animation wrote. The queued Tap_1 is dropped as well.
TEST_F(SkeletonKit, SetAnimationReplacesTrackZeroFromTheSetUpPose) {
    patient->findBone("L_eyeball")->setRotation(75);
    patient->addAnimation(0, "Tap_1", false);
    layer->runAction(SetAnimation::create(patient, "blink", true));
    frames(1);
    EXPECT_FLOAT_EQ(patient->findBone("L_eyeball")->getRotation(), 20);
    EXPECT_EQ(patient->getCurrent(0)->getAnimationName(), "blink");
    EXPECT_TRUE(patient->getCurrent(0)->getLoop());
    EXPECT_EQ(patient->getCurrent(0)->getNext(), nullptr);
}

TEST_F(SkeletonKit, SkeletonActionsLeaveAGoneSkeletonAlone) {
    // The actions run on the layer, so removing the skeleton does not stop them. They come due at
    // 0.1 s, after it has gone, and must log and let the sequence go on.
    layer->runAction(Sequence::create(DelayTime::create(0.1f), AddAnimation::create(patient, "blink", false),
                                      SetAnimation::create(patient, "Idle", true), nullptr));
    layer->removeChild(patient);
    patient = nullptr;
    runFor(0.2);
    EXPECT_TRUE(LogCapture::instance().contains("AddAnimation: skeleton gone"));
    EXPECT_TRUE(LogCapture::instance().contains("SetAnimation: skeleton gone"));
}

// The scales cross over: the bone's 1.2 by 0.8 becomes 0.8 by 1.2 on the sprite. Rotation changes
// sign, 20 to -20, because bones turn counterclockwise and nodes clockwise. The offset is added
// without being turned by the bone, so x is 100 - 35 = 65 and y stays 50, measured inside the
// skeleton and not on the layer.
TEST_F(SkeletonKit, BoneSpriteTakesPositionRotationAndCrossedScales) {
    SkeletonSprite* piece = SkeletonSprite::create("piece.png", patient);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getParent(), patient);
    piece->AttachBone("L_eyeball", -35, 0);
    frames(1);
    EXPECT_NEAR(piece->getScaleX(), 0.8f, 1e-4);
    EXPECT_NEAR(piece->getScaleY(), 1.2f, 1e-4);
    EXPECT_NEAR(piece->getRotation(), -20, 1e-4);
    EXPECT_NEAR(piece->getPositionX(), 100 - 35, 1e-3);
    EXPECT_NEAR(piece->getPositionY(), 50, 1e-3);

    piece->AttachBone("L_eyeball", 1000000, 1000000);  // out of sight, still following
    frames(1);
    // The tolerance is wide because a float near one million has steps of 0.0625.
    EXPECT_NEAR(piece->getPositionX(), 1000100, 1);

    SkeletonSprite* fixed = SkeletonSprite::create("piece.png", patient);
    // With both switches off the sprite keeps its own scale and rotation but still follows the
    // position: 100 + 12 = 112 and 50 - 25 = 25.
    fixed->CanUpdateScaling(false);
    fixed->CanUpdateRotation(false);
    fixed->AttachBone("L_eyeball", 12, -25);
    frames(1);
    EXPECT_FLOAT_EQ(fixed->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(fixed->getRotation(), 0.0f);
    EXPECT_NEAR(fixed->getPositionX(), 112, 1e-3);
    EXPECT_NEAR(fixed->getPositionY(), 25, 1e-3);
}

TEST_F(SkeletonKit, BoneSpriteWithAMissingBoneOrPictureOrSkeleton) {
    // A picture that cannot be loaded and a null name both give a null sprite, so callers have to
    // check the result.
    EXPECT_EQ(SkeletonSprite::create("not there.png", patient), nullptr);
    EXPECT_EQ(SkeletonSprite::create(nullptr, patient), nullptr);
    EXPECT_TRUE(LogCapture::instance().contains("Invalid filename for sprite"));

    SkeletonSprite* piece = SkeletonSprite::create("piece.png", patient);
    piece->setPosition(Vec2(7, 8));
    piece->AttachBone("R_eyeball", 5, 5);
    EXPECT_TRUE(LogCapture::instance().contains("Argument must be non-NULL, Can not find Bone"));
    frames(2);
    EXPECT_EQ(piece->getPosition(), Vec2(7, 8)) << "follows nothing";

    // The scene drops the skeleton while something still holds the sprite.
    piece->AttachBone("L_eyeball");
    // Without this reference the sprite would go away with its parent, and the checks below need
    // it to outlive the skeleton.
    RefPtr<SkeletonSprite> kept = piece;
    layer->removeChild(patient);
    patient = nullptr;
    frames(2);
    EXPECT_EQ(kept->getSkeletonNode(), nullptr);
    // Called by hand, since a sprite outside the scene gets no ticks. Attaching again must also
    // find no bone instead of reaching into the removed skeleton.
    kept->update(toolkit_test::kFrame);  // nothing to follow, nothing touched
    kept->AttachBone("L_eyeball");
    EXPECT_EQ(kept->GetBone(), nullptr);
}

}  // namespace
