/*
 * Checks how a Skeleton turns shared, read-only SkeletonData into a pose. Data comes either from
 * fixture files or from JSON written into the test, and a Skeleton built on it carries the
 * changeable part: bone locals, slot colours and attachments. Setters and animations write those
 * locals, and updateWorldTransform then carries them down the parent chain, so a test that changes
 * a bone must call it before reading world values. Tests that read only local values after
 * applying an animation leave that call out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonLoader.h"

using namespace engine;

namespace {

const std::string kFixtures = std::string(MOONCLINIC_FIXTURES) + "/skeleton/";

// Uses EXPECT rather than ASSERT because ASSERT can only return from a void function. A failed
// parse is therefore reported here but still hands back null, so the caller has to check the
// result before building a Skeleton on it.
std::shared_ptr<const SkeletonData> parseJson(const std::string& json, std::shared_ptr<const Atlas> atlas = nullptr) {
    std::string error;
    auto data = SkeletonData::parse(json, std::move(atlas), "inline.json", error);
    EXPECT_TRUE(data) << error;
    return data;
}

// A bone "b" whose x runs from 0 to 100 over one second along the given first-key curve.
std::shared_ptr<const SkeletonData> curveSkeleton(const std::string& curve) {
    // The curve text is pasted straight after the first key's x value, so it must be empty or
    // start with a comma, or the JSON breaks.
    return parseJson(R"({"bones": [ { "name": "b" } ], "animations": { "a": { "bones": { "b": { "translate": [
        { "time": 0, "x": 0 )" + curve + R"( }, { "time": 1, "x": 100 } ] } } } }})");
}

// Builds a fresh Skeleton for each sample, so no earlier sample can leak into the next. Bone b has
// no set-up x, so the local x read back is the timeline's own value and no world update is needed.
float xAt(const std::shared_ptr<const SkeletonData>& data, double time) {
    Skeleton skeleton(data);
    data->animations()[0].apply(skeleton, time, true);
    return skeleton.bones()[0].getX();
}

}  // namespace

TEST(SkeletonPoseTest, WorldTransformFollowsTheParentChain) {
    auto data = loadSkeletonData(kFixtures + "hero.json", kFixtures + "hero.atlas");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);

    // hip: turned 90 degrees at (10, 20); hand sits 40 along hip's x axis, i.e. straight up.
    Bone* hand = skeleton.findBone("hand");
    // World values are read without calling updateWorldTransform first: a newly built Skeleton is
    // expected to have them ready.
    ASSERT_TRUE(hand);
    EXPECT_NEAR(hand->getWorldX(), 10, 1e-4);
    EXPECT_NEAR(hand->getWorldY(), 60, 1e-4);
    EXPECT_NEAR(hand->getWorldScaleX(), 2, 1e-5);
    EXPECT_NEAR(hand->getWorldScaleY(), 0.5, 1e-5);
    EXPECT_NEAR(hand->getWorldRotationX(), 90, 1e-4);
    EXPECT_NEAR(hand->getRotation(), 0, 1e-6);  // local, not world

    // mirror: x scale -1; finger inherits the mirror.
    Bone* mirror = skeleton.findBone("mirror");
    EXPECT_NEAR(mirror->getWorldX(), -30, 1e-5);
    // World scale x is the length of the x axis, so it stays positive under a mirror. The flip
    // shows up as a turn of 180 degrees and a negative world scale y.
    EXPECT_NEAR(mirror->getWorldScaleX(), 1, 1e-5);
    EXPECT_NEAR(mirror->getWorldScaleY(), -1, 1e-5);
    EXPECT_NEAR(std::remainder(mirror->getWorldRotationX() - 180, 360.0f), 0, 1e-4);  // +180 or -180
    Bone* finger = skeleton.findBone("finger");
    EXPECT_NEAR(finger->getWorldX(), -40, 1e-4);
    EXPECT_NEAR(finger->getWorldY(), 5, 1e-4);
    // The mirror reverses the sense of the finger's local 30 degrees: 180 - 30 = 150.
    EXPECT_NEAR(finger->getWorldRotationX(), 150, 1e-3);
    EXPECT_NEAR(finger->getWorldScaleX(), 1, 1e-5);
    EXPECT_NEAR(finger->getWorldScaleY(), -1, 1e-5);
    EXPECT_NEAR(finger->getRotation(), 30, 1e-6);
    const Vec2 tip = finger->localToWorld({10, 0});  // 10 along a 150-degree axis
    EXPECT_NEAR(tip.x, -40 - 10 * std::sqrt(3.0f) / 2, 1e-3);
    EXPECT_NEAR(tip.y, 5 + 5, 1e-3);

    EXPECT_EQ(skeleton.findBone("tail"), nullptr);
    EXPECT_EQ(skeleton.findSlot("tail"), nullptr);
}

TEST(SkeletonPoseTest, ChangedLocalsReachTheChildrenAndSetUpPoseRestoresThem) {
    auto data = loadSkeletonData(kFixtures + "hero.json", kFixtures + "hero.atlas");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Bone* hip = skeleton.findBone("hip");
    // With hip unturned and x scale -2, the hand's offset of 40 becomes -80 along the world x
    // axis, giving (10 - 80, 20). The hand's own scale of 2 multiplies up to 4, and the sign again
    // moves to y.
    hip->setRotation(0);
    hip->setScaleX(-2);
    skeleton.updateWorldTransform();
    Bone* hand = skeleton.findBone("hand");
    EXPECT_NEAR(hand->getWorldX(), 10 - 80, 1e-4);
    EXPECT_NEAR(hand->getWorldY(), 20, 1e-4);
    EXPECT_NEAR(hand->getWorldScaleX(), 4, 1e-4);
    EXPECT_NEAR(hand->getWorldScaleY(), -0.5, 1e-5);

    Slot* tear = skeleton.findSlot("tear");
    tear->getColor().a = 0;
    tear->setAttachment(nullptr);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    EXPECT_NEAR(hand->getWorldX(), 10, 1e-4);
    EXPECT_NEAR(hand->getWorldY(), 60, 1e-4);
    // The expected set-up alpha is 128 of 255, so a reset that merely made the slot opaque would
    // fail here.
    EXPECT_NEAR(tear->getColor().a, 128 / 255.0f, 1e-6);
    ASSERT_TRUE(tear->getAttachment());
    EXPECT_EQ(tear->getAttachment()->name, "tear");

    // Bones only, or slots only.
    hip->setX(99);
    tear->getColor().a = 0;
    skeleton.setSlotsToSetupPose();
    EXPECT_FLOAT_EQ(hip->getX(), 99);
    EXPECT_NEAR(tear->getColor().a, 128 / 255.0f, 1e-6);
    // The slot reset has just restored the alpha, so it is zeroed again to show that the bone
    // reset leaves slots alone.
    tear->getColor().a = 0;
    skeleton.setBonesToSetupPose();
    EXPECT_FLOAT_EQ(hip->getX(), 10);
    EXPECT_FLOAT_EQ(tear->getColor().a, 0);
}

TEST(SkeletonPoseTest, SkinsResolveAttachmentsBeforeTheDefault) {
    auto data = loadSkeletonData(kFixtures + "hero38.json", kFixtures + "hero.atlas");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The first argument is a slot index. The hat belongs to no skin in use yet, so the lookup
    // gives null until "winter" is set; an unknown skin name is refused with false.
    EXPECT_EQ(skeleton.getAttachment(2, "hat"), nullptr);
    EXPECT_FALSE(skeleton.setSkin("summer"));
    ASSERT_TRUE(skeleton.setSkin("winter"));
    ASSERT_TRUE(skeleton.getAttachment(2, "hat"));
    EXPECT_TRUE(skeleton.getAttachment(0, "body"));  // still found in "default"
    skeleton.setAttachment(2, "hat");
    EXPECT_TRUE(skeleton.slots()[2].getAttachment());
    // A name that resolves to nothing clears the slot instead of keeping the old attachment.
    skeleton.setAttachment(2, "nothing");
    EXPECT_EQ(skeleton.slots()[2].getAttachment(), nullptr);
}

TEST(SkeletonPoseTest, BoundingBoxOfARotatedAttachment) {
    auto data = parseJson(R"({
      "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 100, "y": 50, "rotation": 90 } ],
      "slots": [ { "name": "plate", "bone": "root", "attachment": "plate" },
                 { "name": "stick", "bone": "arm", "color": "ffffff00", "attachment": "stick" },
                 { "name": "empty", "bone": "root" } ],
      "skins": { "default": {
        "plate": { "plate": { "x": 50, "y": 0, "rotation": 45, "width": 20, "height": 20 } },
        "stick": { "stick": { "x": 10, "width": 20, "height": 4, "scaleX": 2 } }
      } }
    })");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Half the diagonal of the 20 x 20 plate, about 14.14. Turned by 45 degrees, the plate reaches
    // that far from its centre (50, 0) in each direction.
    const float half = 10 * std::sqrt(2.0f);

    // The hidden stick still counts (colour is not considered): it stands upright at x = 100,
    // from y = 50 + 10 - 20 to 50 + 10 + 20, 4 wide.
    Rect box = skeleton.getBoundingBox();
    // The left and bottom edges come from the plate and the right and top edges from the stick, so
    // the box must join both attachments.
    EXPECT_NEAR(box.getMinX(), 50 - half, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 102, 1e-3);
    EXPECT_NEAR(box.getMinY(), -half, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 80, 1e-3);

    skeleton.slots()[1].setAttachment(nullptr);
    box = skeleton.getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 50 - half, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 50 + half, 1e-3);
    EXPECT_NEAR(box.getMinY(), -half, 1e-3);
    EXPECT_NEAR(box.getMaxY(), half, 1e-3);

    skeleton.slots()[0].setAttachment(nullptr);
    // With no attachment left there is nothing to enclose, and the result is a zero rectangle at
    // the origin.
    EXPECT_EQ(skeleton.getBoundingBox(), Rect(0, 0, 0, 0));
}

TEST(SkeletonPoseTest, BoundingBoxUsesTrimmedRegionsAndMeshes) {
    std::string error;
    // 10 x 10 picture stripped to 6 x 8, 1 from the left and 2 from the bottom.
    auto atlas = Atlas::parse("\np.png\nsize: 16,16\nr\n  xy: 0, 0\n  size: 6, 8\n  orig: 10, 10\n  offset: 1, 2\n",
                              "t.atlas", error);
    ASSERT_TRUE(atlas) << error;
    auto data = parseJson(R"({
      "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "x": 100 } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "r" } ],
      "skins": { "default": { "s": {
        "r": { "width": 20, "height": 20 },
        "m": { "type": "mesh", "uvs": [0,0, 1,0], "vertices": [1, 1, 0,0,1, 2, 0,0,3,0.5, 1,0,7,0.5] }
      } } }
    })", atlas);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The 10 x 10 original is shown at 20 x 20, a scale of 2, centred on the bone, so it starts at
    // -10. The trimmed part starts at -10 + 1 * 2 = -8 and -10 + 2 * 2 = -6, and measures 12 x 16.
    EXPECT_EQ(skeleton.getBoundingBox(), Rect(-8, -6, 12, 16));

    // Weighted mesh: one vertex on b at (100, 0), one halfway between (0, 3) and (100, 7).
    skeleton.setAttachment(0, "m");
    // Each vertex lists its bone count, then bone index, x, y and weight per bone. The second one
    // is 0.5 * (0, 3) + 0.5 * (100, 7) = (50, 5), which sets the left and top edges.
    const Rect box = skeleton.getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 50, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 100, 1e-4);
    EXPECT_NEAR(box.getMinY(), 0, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 5, 1e-4);
}

TEST(SkeletonPoseTest, CurvesShapeTheInterpolation) {
    // Linear (absent), stepped, and a Bezier whose x(t) = t and y(t) = t^3, in both spellings.
    auto linear = curveSkeleton("");
    EXPECT_NEAR(xAt(linear, 0.25), 25, 1e-3);
    EXPECT_NEAR(xAt(linear, 0.5), 50, 1e-3);

    auto stepped = curveSkeleton(R"(, "curve": "stepped")");
    // A stepped key holds its value right up to the next key's time, then jumps.
    EXPECT_NEAR(xAt(stepped, 0.5), 0, 1e-6);
    EXPECT_NEAR(xAt(stepped, 0.999), 0, 1e-6);
    EXPECT_NEAR(xAt(stepped, 1.0), 100, 1e-6);

    auto bezier = curveSkeleton(R"(, "curve": [0.33333333, 0, 0.66666667, 0])");
    auto split = curveSkeleton(R"(, "curve": 0.33333333, "c2": 0, "c3": 0.66666667, "c4": 0)");
    for (double t : {0.25, 0.5, 0.8}) {
        // The tolerance is tight enough to need a real solution of the curve. Joining points 0.1
        // apart by straight lines would give 1.75 at t = 0.25, where 100 * t^3 is 1.5625.
        EXPECT_NEAR(xAt(bezier, t), 100 * t * t * t, 1e-3) << t;
        EXPECT_NEAR(xAt(split, t), 100 * t * t * t, 1e-3) << t;
    }
    // The classic ease-in-out is symmetric about its middle.
    auto ease = curveSkeleton(R"(, "curve": [0.25, 0, 0.75, 1])");
    EXPECT_NEAR(xAt(ease, 0.5), 50, 1e-3);
    EXPECT_LT(xAt(ease, 0.2), 20);
    EXPECT_NEAR(xAt(ease, 0.2) + xAt(ease, 0.8), 100, 1e-3);
}

TEST(SkeletonPoseTest, TimelinesAddToOrScaleTheSetUpPose) {
    auto data = parseJson(R"({
      "bones": [ { "name": "b", "x": 5, "y": 6, "rotation": 10, "scaleX": 2, "scaleY": 3, "shearX": 1 } ],
      "animations": { "a": { "bones": { "b": {
        "rotate": [ { "time": 0, "angle": 170 }, { "time": 1, "angle": -170 } ],
        "translate": [ { "time": 0, "x": 1, "y": 2 } ],
        "scale": [ { "time": 0, "x": 0.5, "y": -1 } ],
        "shear": [ { "time": 0, "x": 4, "y": 5 } ]
      } } } }
    })");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // Sampled at 0.5, halfway between the two rotate keys. The other timelines have a single key
    // at 0, whose value still holds.
    data->animations()[0].apply(skeleton, 0.5, true);
    const Bone& bone = skeleton.bones()[0];
    // Halfway from 170 to -170 the short way is 180, not 0.
    EXPECT_NEAR(std::remainder(bone.getRotation() - 10 - 180, 360.0f), 0, 1e-3);
    // Translate and shear add to the set-up values (5 + 1 and 6 + 2 here), while scale multiplies:
    // 2 * 0.5 = 1 and 3 * -1 = -3.
    EXPECT_FLOAT_EQ(bone.getX(), 6);
    EXPECT_FLOAT_EQ(bone.getY(), 8);
    EXPECT_FLOAT_EQ(bone.getScaleX(), 1);
    EXPECT_FLOAT_EQ(bone.getScaleY(), -3);
    EXPECT_FLOAT_EQ(bone.getShearX(), 5);
    EXPECT_FLOAT_EQ(bone.getShearY(), 5);
}

TEST(SkeletonPoseTest, FourXRotateValueAndSplitCurveFromFile) {
    auto data = loadSkeletonData(kFixtures + "hero38.json", kFixtures + "hero.atlas");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const SkeletonAnimation* walk = data->findAnimation("Walk");
    ASSERT_TRUE(walk);
    EXPECT_FLOAT_EQ(walk->duration(), 1);
    walk->apply(skeleton, 0.5, true);
    // Halfway through, the cubic curve has covered 0.5^3 = 0.125 of the 40 degrees, giving 90 + 5
    // = 95. Linear interpolation would give 110.
    EXPECT_NEAR(skeleton.findBone("hip")->getRotation(), 90 + 40 * 0.125, 1e-3);
}
