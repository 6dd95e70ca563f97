/*
 * Checks the scene tree: the order of children, lookups by tag, conversion between coordinate
 * spaces, and what happens to a node's actions, timers and touch listeners as it enters, leaves or
 * is deleted. The geometry tests work on loose nodes or on a layer in a running scene. The service
 * tests step frames and then look at positions and at the counts kept by the scheduler and the
 * event dispatcher. Nodes that must outlive a removal are held in a RefPtr.
 */
#include <cmath>
#include <vector>

#include "actions/Actions.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/Scheduler.h"
#include "runtime_fixture.h"

namespace engine {
namespace {

using testsupport::RuntimeTest;

class NodeTreeTest : public RuntimeTest {};

// Returns the tags in the order of the child list, so one comparison checks the whole order.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const auto& child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

// The transforms run in float, so chained scales and rotations are compared with a small
// tolerance.
void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(NodeTreeTest, ChildrenAreOrderedByZThenArrival) {
    RefPtr<Node> parent(Node::create());
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), 0, 2);
    parent->addChild(Node::create(), 5, 3);  // same z as 1: later is drawn on top
    parent->addChild(Node::create(), -705039364, 4);
    parent->addChild(Node::create(), 705039364, 5);
    // By z the order is -705039364, then 0, then the two at 5, then 705039364. The large values
    // also guard against a comparison by subtraction, which would overflow.
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{4, 2, 1, 3, 5}));
    parent->getChildByTag(2)->setLocalZOrder(5);  // joins z 5 at its old arrival place
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{4, 1, 2, 3, 5}));
    // Removing and adding again is a new arrival.
    RefPtr<Node> one(parent->getChildByTag(1));
    parent->removeChild(one.get());
    parent->addChild(one.get(), 5, 1);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int>{4, 2, 3, 1, 5}));
}

TEST_F(NodeTreeTest, TagDefaultsAndLookups) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    EXPECT_EQ(child->getTag(), -1);
    EXPECT_EQ(child->getTag(), Node::INVALID_TAG);
    // 0xFADEFADE is 4208917214, more than an int can hold. The cast wraps it by 2^32 to -86050082.
    parent->addChild(child, 0, static_cast<int>(0xFADEFADE));
    EXPECT_EQ(child->getTag(), -86050082);
    EXPECT_EQ(parent->getChildByTag(-86050082), child);
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
    parent->removeChildByTag(-86050082, false);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, BoundingBoxIsInTheParentSpaceAndRotationWidensIt) {
    RefPtr<Node> n(Node::create());
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    Rect box = n->getBoundingBox();
    // The anchor is the middle, so the box starts half a size before the position: 200 - 50 = 150
    // and 300 - 25 = 275.
    EXPECT_FLOAT_EQ(box.origin.x, 150);
    EXPECT_FLOAT_EQ(box.origin.y, 275);
    EXPECT_FLOAT_EQ(box.size.width, 100);
    n->setScale(-2);  // negative scales flip but the box stays a box
    box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 200, 1e-3);
    EXPECT_NEAR(box.getMidX(), 200, 1e-3);
    n->setScale(1);
    n->setRotation(90);
    box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    n->setRotation(45);
    box = n->getBoundingBox();
    // At 45 degrees each side adds its length divided by the square root of 2, so the width is
    // (100 + 50) / 1.414, about 106. The centre stays put because the node turns about its middle.
    EXPECT_NEAR(box.size.width, 150 / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(box.getMidY(), 300, 1e-3);
}

TEST_F(NodeTreeTest, WorldAndNodeSpaceGoThroughEveryAncestor) {
    RefPtr<Node> root(Node::create());
    root->setPosition(100, 0);
    Node* mid = Node::create();
    mid->setScale(2);
    mid->setPosition(10, 20);
    root->addChild(mid);
    Node* leaf = Node::create();
    leaf->setContentSize(Size(10, 10));
    leaf->setAnchorPoint(Vec2(0.5f, 0.5f));
    leaf->setRotation(90);  // clockwise
    leaf->setPosition(5, 5);
    mid->addChild(leaf);
    // Leaf point (10, 5): 5 right of the anchor, turned clockwise to 5 below it.
    expectNear(leaf->convertToWorldSpace(Vec2(10, 5)), Vec2(100 + 10 + 2 * 5, 20 + 2 * (5 - 5)));
    // The way back: (120, 20) less the root's 100 and the middle node's (10, 20) is (10, 0),
    // halved to (5, 0). That is 5 below the leaf's position, and undoing the turn gives (10, 5).
    expectNear(leaf->convertToNodeSpace(Vec2(120, 20)), Vec2(10, 5));
    expectNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(Vec2(3, 7))), Vec2(3, 7));
    // Measured from the anchor instead of the corner, zero is the leaf's own position: 100 + 10 +
    // 2 * 5 = 120 and 20 + 2 * 5 = 30.
    expectNear(leaf->convertToWorldSpaceAR(Vec2::ZERO), Vec2(120, 30));
}

TEST_F(NodeTreeTest, LayersScaleAboutTheWindowCentreWhileStayingAtTheOrigin) {
    Layer* layer = runLayerScene();
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    EXPECT_EQ(layer->getPosition(), Vec2(0, 0));
    layer->setScaleX(0.8f);
    expectNear(layer->convertToWorldSpace(Vec2(512, 100)), Vec2(512, 100));
    // The left edge moves in from the centre line: 512 - 512 * 0.8 = 102.4. The right edge mirrors
    // it at 921.6.
    expectNear(layer->convertToWorldSpace(Vec2(0, 0)), Vec2(102.4f, 0));
    expectNear(layer->convertToWorldSpace(Vec2(1024, 768)), Vec2(921.6f, 768));
    expectNear(layer->convertToNodeSpace(Vec2(102.4f, 50)), Vec2(0, 50));
    // The banner squeeze: anchored at the top centre, the top edge stays put.
    Scene* scene = director()->getRunningScene();
    scene->setAnchorPoint(Vec2(0.5f, 1.0f));
    // A tenth of the height is lost at the bottom, as 768 * 0.1 = 76.8.
    scene->setScaleY(0.9f);
    expectNear(layer->convertToWorldSpace(Vec2(512, 768)), Vec2(512, 768));
    expectNear(layer->convertToWorldSpace(Vec2(512, 0)), Vec2(512, 76.8f));
}

TEST_F(NodeTreeTest, ActionsAndTimersMadeBeforeEnterStartAtEnter) {
    Layer* layer = runLayerScene();
    RefPtr<Node> n(Node::create());  // held across frames before it joins the scene
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");
    // These frames pass while the node is outside the scene, and neither the action nor the timer
    // may use them up.
    frames(30);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "held actions still count as running";
    layer->addChild(n.get());
    frames(30);
    EXPECT_EQ(fired, 1);
    // Half of the one-second move is done. The tolerance covers a frame more or less, which is
    // about one unit here.
    EXPECT_NEAR(n->getPositionX(), 30, 1.5);
    // One frame more than the remaining half needs, so the action surely ends, lands exactly on 60
    // and is dropped.
    frames(31);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeTreeTest, RemovalWithCleanupDropsServicesAndWithoutItHoldsThem) {
    Layer* layer = runLayerScene();
    RefPtr<Node> kept(Node::create());
    RefPtr<Node> cleaned(Node::create());
    // Both nodes get the same action, timer and listener, so the clean-up flag is the only
    // difference between them.
    for (Node* n : {kept.get(), cleaned.get()}) {
        layer->addChild(n);
        n->runAction(RepeatForever::create(MoveBy::create(1.0f, Vec2(60, 0))));
        n->schedule([](float) {}, "tick");
        auto* l = EventListenerTouchOneByOne::create();
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    }
    layer->removeChild(kept.get(), false);
    layer->removeChild(cleaned.get(), true);
    EXPECT_FALSE(kept->isRunning());
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled("tick"));
    EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    // The one listener left belongs to the node removed without clean-up.
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 1u);
    frames(30);
    EXPECT_FLOAT_EQ(kept->getPositionX(), 0) << "held while out of the scene";
    layer->addChild(kept.get());
    frames(30);
    // The move goes on from 0 after the return, with no jump for the time spent outside.
    EXPECT_NEAR(kept->getPositionX(), 30, 1.5);
}

TEST_F(NodeTreeTest, ADeletedNodeLeavesNothingBehindInTheServices) {
    Layer* layer = runLayerScene();
    {
        // Held by a plain pointer on purpose, so that nothing in the test keeps the node alive.
        Node* n = Node::create();
        layer->addChild(n);
        n->runAction(MoveBy::create(5.0f, Vec2(1, 1)));
        n->schedule([](float) {}, "tick");
        n->scheduleUpdate();
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(), n);
        layer->removeChild(n, false);  // no clean-up; the pool holds the last reference
    }
    // Stepping a frame empties the pool, which deletes the node. The services must have forgotten
    // it by the checks below.
    frames(1);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    frames(3);  // nothing dangling gets stepped (the sanitizer build checks)
}

}  // namespace
}  // namespace engine
