// The skeleton node: loading through the replaceable provider, the animation API, per-frame
// advance while running, bones and slots, the bounding box and drawing of region attachments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/Image.h"
#include "render/SoftwareRenderer.h"
#include "render/TextureCache.h"
#include "render_fixture.h"
#include "scene/SkeletonNode.h"

namespace engine::picturetest {
namespace {

const std::string kFixtures = std::string(MOONCLINIC_FIXTURES) + "/skeleton/";
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

// node_figure: bone "body" at (10, 0) turned 90 degrees, "arm" 20 along it, so at (10, 20).
// Slot "patch" on the root shows a 16 x 16 region (top half blue, bottom half red); slot "flag"
// on "arm" shows a trimmed region stored turned (left half red, right half green), turned back
// upright by its attachment rotation: it covers (6, 18)-(14, 22) in the node's space.
// "Walk" moves "body" 30 along x over 1 s; "Wave" lasts 0.5 s, "Idle" 2 s.
class SkeletonNodeTest : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        SkeletonNode::resetDataProvider();
        for (const char* name : {"node_figure.json", "node_figure.atlas", "node_truncated.json", "node_no_page.atlas"})
            copyFixture(name, name);
    }
    void TearDown() override {
        SkeletonNode::resetDataProvider();
        PictureTest::TearDown();
    }

    void copyFixture(const std::string& fixture, const std::string& asset) const {
        std::ifstream in(kFixtures + fixture, std::ios::binary);
        ASSERT_TRUE(in) << fixture;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        writeFile(asset, bytes.str());
    }

    // The page picture of node_figure.atlas, 32 x 16.
    void writePage(const std::string& name) const {
        Image page;
        ASSERT_TRUE(page.initWithColor(32, 16, Color4B(0, 0, 0, 0)));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) page.setPixel(x, y, y < 8 ? kBlue : kRed);
        // Stored turned a quarter counter-clockwise: the upright right half lies on top.
        for (int y = 0; y < 8; ++y)
            for (int x = 16; x < 20; ++x) page.setPixel(x, y, y < 4 ? kGreen : kRed);
        writeImage(name, page);
    }

    static SkeletonNode* figure() { return SkeletonNode::createWithJsonFile("node_figure.json", "node_figure.atlas"); }

    static bool asserted(const std::string& text) {
        for (const LogLine& line : LogCapture::instance().lines())
            if (line.kind == LogLine::Kind::Assertion && line.text == text) return true;
        return false;
    }
    static std::string current(SkeletonNode* node, int track) {
        TrackEntry* entry = node->getCurrent(track);
        return entry ? entry->getAnimationName() : "";
    }
};

TEST_F(SkeletonNodeTest, DefaultProviderReadsBothFilesAndAppliesTheLoadScale) {
    SkeletonNode* node = figure();
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isEmpty());
    EXPECT_EQ(node->getDescription(), "SkeletonNode");
    EXPECT_EQ(files()->readCount("node_figure.json"), 1);
    EXPECT_EQ(files()->readCount("node_figure.atlas"), 1);

    const auto& animations = node->getSkeletonData()->animations();
    ASSERT_EQ(animations.size(), 3u);
    EXPECT_EQ(animations[0].name(), "Walk");
    EXPECT_FLOAT_EQ(animations[0].duration(), 1.0f);
    EXPECT_EQ(animations[1].name(), "Wave");
    EXPECT_FLOAT_EQ(animations[1].duration(), 0.5f);
    EXPECT_FLOAT_EQ(node->getSkeletonData()->findAnimation("Idle")->duration(), 2.0f);

    SkeletonNode* doubled = SkeletonNode::createWithJsonFile("node_figure.json", "node_figure.atlas", 2.0f);
    ASSERT_NE(doubled->findBone("arm"), nullptr);
    EXPECT_NEAR(doubled->findBone("arm")->getWorldX(), 20, 1e-4);
    EXPECT_NEAR(doubled->findBone("arm")->getWorldY(), 40, 1e-4);
    EXPECT_EQ(files()->readCount("node_figure.json"), 2);
}

TEST_F(SkeletonNodeTest, AReplacedProviderDecidesWhetherFilesAreRead) {
    SkeletonDataHandle cached = SkeletonNode::loadFromFiles("node_figure.json", "node_figure.atlas");
    ASSERT_TRUE(cached);
    files()->resetReadCounts();

    std::vector<std::string> calls;
    SkeletonNode::setDataProvider([&](const std::string& json, const std::string& atlas, float scale) {
        calls.push_back(json + "|" + atlas + "|" + std::to_string(scale));
        return cached;
    });
    SkeletonNode* first = figure();
    SkeletonNode* second = figure();
    EXPECT_EQ(files()->readCount("node_figure.json"), 0);
    EXPECT_EQ(files()->readCount("node_figure.atlas"), 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "node_figure.json|node_figure.atlas|1.000000");

    // Shared data, separate poses.
    EXPECT_EQ(first->getSkeletonData(), cached.get());
    EXPECT_EQ(second->getSkeletonData(), cached.get());
    first->findSlot("patch")->getColor().a = 0;
    EXPECT_EQ(second->findSlot("patch")->getColor().a, 1.0f);

    // createWithData shares the handle too, whatever the ownership flag says.
    SkeletonNode* third = SkeletonNode::createWithData(cached, false);
    EXPECT_EQ(third->getSkeletonData(), cached.get());
    EXPECT_EQ(third->findSlot("patch")->getColor().a, 1.0f);

    // A provider that has nothing gives an empty node.
    SkeletonNode::setDataProvider([](const std::string&, const std::string&, float) { return SkeletonDataHandle(); });
    SkeletonNode* none = figure();
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->isEmpty());

    SkeletonNode::resetDataProvider();
    figure();
    EXPECT_EQ(files()->readCount("node_figure.json"), 1);
    EXPECT_EQ(files()->readCount("node_figure.atlas"), 1);
}

TEST_F(SkeletonNodeTest, UnreadableFilesReportTheirErrorAndLeaveAnEmptyNode) {
    struct Case {
        const char* json;
        const char* atlas;
        const char* report;  // the assertion text; "" for the reader's own error naming the JSON file
    };
    const Case cases[] = {
        {"node_figure.json", "absent.atlas", "Error reading atlas file."},
        {"node_figure.json", "node_no_page.atlas", "Error reading atlas file."},
        {"absent.json", "node_figure.atlas", "Error reading skeleton data file."},
        {"node_truncated.json", "node_figure.atlas", ""},
    };
    Layer* layer = runLayerScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.json) + " + " + c.atlas);
        LogCapture::instance().clear();
        SkeletonNode* node = SkeletonNode::createWithJsonFile(c.json, c.atlas);
        ASSERT_NE(node, nullptr);
        if (*c.report) {
            EXPECT_TRUE(asserted(c.report));
        } else {
            bool named = false;
            for (const LogLine& line : LogCapture::instance().lines())
                named |= line.kind == LogLine::Kind::Assertion && line.text.find(c.json) != std::string::npos;
            EXPECT_TRUE(named);
        }

        // Empty, and harmless everywhere a scene may touch it.
        EXPECT_TRUE(node->isEmpty());
        ASSERT_NE(node->getSkeleton(), nullptr);
        ASSERT_NE(node->getState(), nullptr);
        ASSERT_NE(node->getSkeletonData(), nullptr);
        EXPECT_TRUE(node->getSkeleton()->bones().empty());
        EXPECT_TRUE(node->getSkeleton()->slots().empty());
        EXPECT_TRUE(node->getSkeletonData()->animations().empty());
        EXPECT_EQ(node->findBone("arm"), nullptr);
        EXPECT_EQ(node->findSlot("patch"), nullptr);
        EXPECT_EQ(node->setAnimation(0, "Walk", true), nullptr);
        EXPECT_EQ(node->addAnimation(0, "Walk", true), nullptr);
        node->setPosition(50, 60);
        EXPECT_EQ(node->getBoundingBox(), Rect(50, 60, 0, 0));
        layer->addChild(node);
        frames(2);
        SoftwareRenderer(64, 64).renderScene(director()->getRunningScene());
    }
    EXPECT_TRUE(files()->missingAssets().size() >= 2u);  // absent.atlas and absent.json
}

TEST_F(SkeletonNodeTest, AFailedLoadIsReportedOnceAndMissingAnimationsAreLoggedOncePerName) {
    Layer* layer = runLayerScene();
    for (int visit = 0; visit < 3; ++visit) {  // a scene that opens three times
        SkeletonNode* node = SkeletonNode::createWithJsonFile("node_truncated.json", "node_figure.atlas");
        EXPECT_TRUE(node->isEmpty());
        layer->addChild(node);
    }
    EXPECT_EQ(files()->readCount("node_truncated.json"), 1) << "not read again";
    EXPECT_EQ(loggedTimes("node_truncated.json: parse error"), 1);

    // An idle chain asks for its animations every frame.
    SkeletonNode* healthy = figure();
    layer->addChild(healthy);
    for (int frame = 0; frame < 120; ++frame) {
        if (!healthy->getCurrent(1)) {
            healthy->addAnimation(1, "Sad", false);
            healthy->addAnimation(1, "Sad_EB", true);
        }
        frames(1);
    }
    EXPECT_EQ(loggedTimes("animation not found: Sad"), 2) << "Sad and Sad_EB, once each";
    EXPECT_EQ(loggedTimes("animation not found: Sad_EB"), 1);
}

TEST_F(SkeletonNodeTest, SetAddAndClearWorkThroughTheNode) {
    SkeletonNode* node = figure();
    TrackEntry* walk = node->setAnimation(1, "Walk", true);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(node->getCurrent(1), walk);
    EXPECT_EQ(walk->getAnimationName(), "Walk");
    EXPECT_TRUE(walk->getLoop());
    EXPECT_EQ(node->getCurrent(0), nullptr);
    EXPECT_EQ(node->getCurrent(), nullptr);  // track 0 by default

    TrackEntry* wave = node->addAnimation(1, "Wave", false);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(walk->getNext(), wave);
    EXPECT_FALSE(wave->getLoop());

    // An unknown name logs and changes nothing.
    LogCapture::instance().clear();
    EXPECT_EQ(node->setAnimation(1, "Dance", true), nullptr);
    EXPECT_EQ(node->addAnimation(1, "Dance", true), nullptr);
    EXPECT_TRUE(logged("Dance"));
    EXPECT_EQ(node->getCurrent(1), walk);
    EXPECT_EQ(walk->getNext(), wave);
    EXPECT_EQ(wave->getNext(), nullptr);

    // Set replaces the entry and drops its queue.
    node->setAnimation(1, "Idle", false);
    EXPECT_EQ(current(node, 1), "Idle");
    EXPECT_EQ(node->getCurrent(1)->getNext(), nullptr);

    // Queued on an empty track: current at once.
    node->addAnimation(2, "Wave", true);
    EXPECT_EQ(current(node, 2), "Wave");
    node->addAnimation(0, "Walk", false);

    node->clearTrack(1);
    EXPECT_EQ(node->getCurrent(1), nullptr);
    EXPECT_EQ(current(node, 2), "Wave");
    node->clearTracks();
    for (int track = 0; track < 3; ++track) EXPECT_EQ(node->getCurrent(track), nullptr);
    EXPECT_NE(node->getState(), nullptr);
}

TEST_F(SkeletonNodeTest, AdvancesOnlyWhileRunningAndFollowsTheTimeScale) {
    Layer* layer = runLayerScene();
    SkeletonNode* node = figure();
    node->retain();
    node->setAnimation(0, "Walk", false);

    frames(30);  // not in the scene yet
    EXPECT_EQ(node->getCurrent(0)->getTrackTime(), 0.0);

    layer->addChild(node);
    frames(30);
    EXPECT_NEAR(node->getCurrent(0)->getTrackTime(), 0.5, 1e-3);
    EXPECT_NEAR(node->findBone("arm")->getWorldX(), 25, 1e-2);

    // Taken out with clean-up (timers dropped) and put back: it animates again.
    node->removeFromParent();
    frames(30);
    EXPECT_NEAR(node->getCurrent(0)->getTrackTime(), 0.5, 1e-3);
    layer->addChild(node);
    node->setTimeScale(0.5f);
    frames(30);
    EXPECT_NEAR(node->getCurrent(0)->getTrackTime(), 0.75, 1e-3);
    EXPECT_NEAR(node->findBone("arm")->getWorldX(), 32.5, 1e-2);

    // A queued entry takes over after one pass of the current one.
    node->setTimeScale(1);
    node->addAnimation(0, "Wave", true);
    frames(20);
    EXPECT_EQ(current(node, 0), "Wave");

    node->removeFromParent();
    node->release();
}

TEST_F(SkeletonNodeTest, BonesAreFoundByNameInTheNodesOwnSpace) {
    Layer* layer = runLayerScene();
    SkeletonNode* node = figure();
    node->setPosition(300, 200);
    node->setScale(3);
    layer->addChild(node);

    Bone* arm = node->findBone("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(node->findBone("Arm"), nullptr);
    EXPECT_NEAR(arm->getWorldX(), 10, 1e-4);
    EXPECT_NEAR(arm->getWorldY(), 20, 1e-4);
    EXPECT_NEAR(node->findBone("body")->getWorldRotationX(), 90, 1e-3);

    node->setAnimation(0, "Walk", true);
    frames(1);
    EXPECT_NEAR(arm->getWorldX(), 10 + 30.0f / 60, 1e-3);
    EXPECT_NEAR(arm->getWorldY(), 20, 1e-4);

    // Back to the set-up pose by hand.
    node->clearTracks();
    node->setBonesToSetupPose();
    node->updateWorldTransform();
    EXPECT_NEAR(arm->getWorldX(), 10, 1e-4);
}

TEST_F(SkeletonNodeTest, BoundingBoxIsInTheParentsSpace) {
    SkeletonNode* node = figure();
    node->setPosition(200, 100);
    node->setScale(2);
    // Patch (-8, -8)-(8, 8) and flag (6, 18)-(14, 22), scaled by 2 around the node's position.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 184, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 228, 1e-3);
    EXPECT_NEAR(box.getMinY(), 84, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 144, 1e-3);
    EXPECT_EQ(node->getContentSize(), Size(0, 0));

    // Slot colour does not count; the attachment does.
    node->findSlot("flag")->getColor().a = 0;
    EXPECT_NEAR(node->getBoundingBox().getMaxY(), 144, 1e-3);
    node->getSkeleton()->setAttachment(1, "");
    box = node->getBoundingBox();
    EXPECT_NEAR(box.getMaxX(), 216, 1e-3);
    EXPECT_NEAR(box.getMaxY(), 116, 1e-3);

    // No attachment at all: an empty box at the node's position.
    node->getSkeleton()->setAttachment(0, "");
    EXPECT_EQ(node->getBoundingBox(), Rect(200, 100, 0, 0));
    node->setSlotsToSetupPose();
    EXPECT_NEAR(node->getBoundingBox().getMaxY(), 144, 1e-3);
}

TEST_F(SkeletonNodeTest, DrawsRegionAttachmentsWhereTheirBonesAre) {
    writePage("node_figure.png");
    Layer* layer = runLayerScene();
    SkeletonNode* node = figure();
    node->setPosition(100, 50);
    layer->addChild(node);
    SoftwareRenderer renderer(160, 96);

    renderer.renderScene(director()->getRunningScene());
    EXPECT_EQ(renderer.pixelAt(100, 54), kBlue);  // patch, upright: blue on top
    EXPECT_EQ(renderer.pixelAt(100, 46), kRed);
    EXPECT_EQ(renderer.pixelAt(90, 50), kBlack);
    // The turned, trimmed flag at (106, 68)-(114, 72): red left, green right.
    EXPECT_EQ(renderer.pixelAt(107, 70), kRed);
    EXPECT_EQ(renderer.pixelAt(113, 70), kGreen);
    EXPECT_EQ(renderer.pixelAt(105, 70), kBlack);
    EXPECT_EQ(renderer.pixelAt(110, 73), kBlack);

    // Slot alpha: 0 hides, a half fades; the set-up colour comes back.
    node->findSlot("flag")->getColor().a = 0;
    node->findSlot("patch")->getColor().a = 0.5f;
    renderer.renderScene(director()->getRunningScene());
    EXPECT_EQ(renderer.pixelAt(113, 70), kBlack);
    EXPECT_NEAR(renderer.pixelAt(100, 46).r, 128, 2);
    EXPECT_EQ(renderer.pixelAt(100, 46).g, 0);
    node->setSlotsToSetupPose();

    // The node's colour and opacity tint it; the node's transform moves it.
    node->setColor(Color3B(0, 255, 255));
    node->setPosition(40, 30);
    node->setRotation(180);  // clockwise, about the skeleton's origin
    renderer.renderScene(director()->getRunningScene());
    EXPECT_EQ(renderer.pixelAt(40, 26), kBlue);  // turned over: blue below
    EXPECT_EQ(renderer.pixelAt(40, 34), kBlack);  // red tinted cyan is black
    EXPECT_EQ(renderer.pixelAt(33, 10), Color4B(0, 0, 0, 255));
    EXPECT_EQ(renderer.pixelAt(27, 10), kGreen);
}

TEST_F(SkeletonNodeTest, PagePicturesAreLookedForBesideTheAtlasFirst) {
    copyFixture("node_figure.json", "skel/node_figure.json");
    copyFixture("node_figure.atlas", "skel/node_figure.atlas");
    Layer* layer = runLayerScene();
    SoftwareRenderer renderer(160, 96);

    // No picture anywhere: reported, nothing drawn.
    SkeletonNode* bare = SkeletonNode::createWithJsonFile("skel/node_figure.json", "skel/node_figure.atlas");
    ASSERT_FALSE(bare->isEmpty());
    bare->setPosition(100, 50);
    layer->addChild(bare);
    ASSERT_FALSE(files()->missingAssets().empty());
    EXPECT_EQ(files()->missingAssets().back(), "skel/node_figure.png");
    renderer.renderScene(director()->getRunningScene());
    EXPECT_EQ(renderer.pixelAt(100, 54), kBlack);
    bare->removeFromParent();

    // Only the bare name exists: that one is used. (A picture that appears while the engine runs
    // is not looked for again, so each case starts a fresh cache.)
    TextureCache::getInstance()->reset();
    writePage("node_figure.png");
    SkeletonNode* fallback = SkeletonNode::createWithJsonFile("skel/node_figure.json", "skel/node_figure.atlas");
    fallback->setPosition(100, 50);
    layer->addChild(fallback);
    renderer.renderScene(director()->getRunningScene());
    EXPECT_EQ(renderer.pixelAt(100, 54), kBlue);
    fallback->removeFromParent();

    // Beside the atlas wins over the bare name.
    TextureCache::getInstance()->reset();
    writePng("skel/node_figure.png", 32, 16, kGreen);
    SkeletonNode* beside = SkeletonNode::createWithJsonFile("skel/node_figure.json", "skel/node_figure.atlas");
    beside->setPosition(100, 50);
    layer->addChild(beside);
    renderer.renderScene(director()->getRunningScene());
    EXPECT_EQ(renderer.pixelAt(100, 54), kGreen);
}

TEST_F(SkeletonNodeTest, APageNameThatLeavesTheAssetFoldersIsRefused) {
    // The page picture sits in a folder beside the asset folder; the atlas names it from inside.
    const std::string escaping = folderBeside() + "/node_figure.png";
    writePage(escaping);
    std::ifstream in(kFixtures + "node_figure.atlas");
    std::ostringstream atlas;
    atlas << in.rdbuf();
    std::string text = atlas.str();
    text.replace(text.find("node_figure.png"), std::string("node_figure.png").size(), escaping);
    writeFile("node_figure.atlas", text);

    Layer* layer = runLayerScene();
    SkeletonNode* node = figure();
    ASSERT_FALSE(node->isEmpty()) << "the skeleton itself loads";
    EXPECT_TRUE(logged("node_figure.atlas: the file name \"" + escaping + "\" leaves the asset folders; refused"));
    EXPECT_TRUE(files()->missingAssets().empty()) << "refused, not missing";
    node->setPosition(100, 50);
    layer->addChild(node);
    SoftwareRenderer renderer(160, 96);
    renderer.renderScene(director()->getRunningScene());
    EXPECT_EQ(renderer.pixelAt(100, 54), kBlack) << "nothing is drawn from the refused page";
}

}  // namespace
}  // namespace engine::picturetest
