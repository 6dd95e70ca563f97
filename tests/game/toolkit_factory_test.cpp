// The sprite and label factories, the hit test and the text fitting.
#include "core/Globals.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/Sprite.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit_fixture.h"

using namespace engine;
using toolkit_test::ToolkitTest;

namespace {

// The layer here is not run in a scene; the RefPtr alone keeps it alive, and the layer in turn
// owns node and whatever the tests add below it.
class Factories : public ToolkitTest {
protected:
    void SetUp() override {
        // The base goes first because it records the number of live engine objects, which must not
        // include the layer made below.
        ToolkitTest::SetUp();
        // A window twice as wide as the design space makes the screen factors visible.
        GLView::setDefaultFrameSize(Size(2048, 768));
        layer = Layer::create();
        node = Node::create();
        layer->addChild(node);
    }
    void TearDown() override {
        // The layer has to go before the base TearDown, which compares the live objects with the
        // count from SetUp. The label metrics and isIphone5 are global and would otherwise carry
        // over into the next test.
        layer.reset();
        Label::resetMetrics();
        isIphone5 = false;
        ToolkitTest::TearDown();
    }
    RefPtr<Layer> layer;
    Node* node = nullptr;
};

TEST_F(Factories, SpritesTakeTheScreenFactorsOnlyUnderALayer) {
    Sprite* underLayer = createSprite(layer.get(), "Indication.png", Vec2(10, 20), 5);
    Sprite* underSprite = createSprite(underLayer, "Indication.png", 1.0f, 2.0f);
    // The node is itself a child of the layer, yet the sprite keeps scale 1: what counts is the
    // direct parent, not a layer further up.
    Sprite* underNode = createSprite(node, "Indication.png", Vec2(3, 4));
    struct Case {
        Sprite* sprite;
        Node* parent;
        float sx, sy;
        int z;
    } cases[] = {{underLayer, layer.get(), 2, 1, 5}, {underSprite, underLayer, 1, 1, 0}, {underNode, node, 1, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.sprite->getParent(), c.parent);
        EXPECT_FLOAT_EQ(c.sprite->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(c.sprite->getScaleY(), c.sy);
        EXPECT_EQ(c.sprite->getLocalZOrder(), c.z);
    }
    EXPECT_EQ(underLayer->getPosition(), Vec2(10, 20)) << "positions are taken as given";
}

TEST_F(Factories, BackgroundIsCentredAndAlwaysScaled) {
    Sprite* plain = createBackground(node, "Indication.png");
    // Half of the 2048 x 768 window. The factors 2 and 1 apply although the parent is a plain
    // node, where createSprite would leave the scale at 1.
    EXPECT_EQ(plain->getPosition(), Vec2(1024, 384));
    EXPECT_FLOAT_EQ(plain->getScaleX(), 2);
    EXPECT_FLOAT_EQ(plain->getScaleY(), 1);

    isIphone5 = false;
    EXPECT_EQ(createBackground(node, "Indication.png", "Common_hint_Arrow.png")->getFileName(), "Indication.png");
    // The flag is read at the call, so it must be set before the background is made; with it off,
    // the second picture is ignored.
    isIphone5 = true;
    Sprite* tall = createBackground(node, "Indication.png", "Common_hint_Arrow.png");
    EXPECT_EQ(tall->getFileName(), "Common_hint_Arrow.png");
    EXPECT_FLOAT_EQ(tall->getScaleX(), 1) << "the tall picture is not scaled";
}

TEST_F(Factories, ButtonScalesTheItemAndPlacesItsMenu) {
    int taps = 0;
    MenuItemImage* item = createButton(layer.get(), "Indication.png", "Indication.png", [&taps](Ref*) { ++taps; }, 100, 200);
    // The call returns the item, not the menu it is wrapped in. The position goes to the menu and
    // the scale to the item, so moving the button means moving its parent.
    auto* menu = dynamic_cast<Menu*>(item->getParent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer.get());
    EXPECT_EQ(menu->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(menu->getScaleX(), 1);
    EXPECT_FLOAT_EQ(item->getScaleX(), 2);
    // Runs the callback directly, without a touch, while the captured counter is still in scope.
    item->activate();
    EXPECT_EQ(taps, 1);
}

TEST_F(Factories, LabelSitsByItsAnchorAtZOne) {
    Label* label = createLabel(node, "Hello", "fonts/Marker Felt.ttf", 300, 400, 30, Color3B::RED, 7);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.7f));
    EXPECT_EQ(label->getPosition(), Vec2(300, 400));
    EXPECT_EQ(label->getLocalZOrder(), 1);
    EXPECT_EQ(label->getTag(), 7);
    EXPECT_EQ(label->getColor(), Color3B::RED);
    // Labels take the screen factor even under a plain node, unlike sprites.
    EXPECT_FLOAT_EQ(label->getScaleX(), 2);
    EXPECT_TRUE(label->isTTF());
    EXPECT_FALSE(createLabelSystem(node, "Hi", "Arial", 0, 0, 20, Color3B::WHITE, 0)->isTTF());
}

TEST_F(Factories, HitTestUsesTheBoxUnderTheSpaceAndTheBareContentElsewhere) {
    // A 120 x 120 node scaled by 2 at (500, 400), right in the space.
    Node* direct = Node::create();
    direct->setContentSize(Size(120, 120));
    direct->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Centred with scale 2, its box covers x 380 to 620 and y 280 to 520. So 610 hits, 625 misses,
    // and the corner (620, 520) still counts.
    direct->setPosition(Vec2(500, 400));
    direct->setScale(2);
    layer->addChild(direct);
    // The same in a sub-node moved by (100, 0) and scaled by 2, with a corner anchor.
    Node* sub = Node::create();
    sub->setPosition(Vec2(100, 0));
    sub->setScale(2);
    layer->addChild(sub);
    Node* nested = Node::create();
    nested->setContentSize(Size(120, 120));
    // Carried through the sub-node this is (100 + 2 * 200, 2 * 200) = (500, 400). The hit box is
    // the bare 120 x 120 around that point, x 440 to 560 and y 340 to 460, whatever the scales and
    // the anchor.
    nested->setPosition(Vec2(200, 200));
    nested->setScale(2);
    sub->addChild(nested);

    struct Case {
        Node* target;
        Vec2 point;
        bool hit;
    } cases[] = {
        {direct, Vec2(500 + 110, 400), true},  // inside twice the content
        {direct, Vec2(500 + 125, 400), false},
        {direct, Vec2(500 + 120, 400 + 120), true},  // the box's corner: edges count
        {nested, Vec2(500 + 55, 400), true},   // centre carried to (500, 400), bare 120 x 120
        {nested, Vec2(500 + 65, 400), false},  // neither its scale nor its parent's counts
        {nested, Vec2(500 - 60, 400 - 60), true},
        {nested, Vec2(500 + 100, 400 + 100), false},  // where its anchor would put it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(isObjectIntersect(c.point, c.target, layer.get()), c.hit);
    }
    // A null target is a miss, not an error.
    EXPECT_FALSE(isObjectIntersect(Vec2(500, 400), nullptr, layer.get()));
}

// The new size is the old one times target over width, truncated, and is taken only if smaller: 30
// * 750 / 1000 = 22.5 gives 22, while 30 * 750 / 700 would grow and is dropped. A width of 0
// leaves the size unchanged.
TEST_F(Factories, WrapTextOnlyEverShrinks) {
    struct Case {
        float contentWidth;
        float target;
        float sizeBefore;
        float sizeAfter;
    } cases[] = {
        {1000, 750, 30, 22},  // 22.5 truncated
        {700, 750, 30, 30},   // already fits
        {750, 750, 30, 30},
        {0, 750, 30, 30},     // no width: left alone
        {1000, 0, 30, 0},
        {1000, 1005, 30.5f, 30},  // 30.65 truncates below the size it started at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentWidth);
        const float width = c.contentWidth;
        // Every label now measures the case's width whatever its text or size, so the table alone
        // decides the outcome. The hook stays set until TearDown resets it.
        Label::setMetricsForTesting([width](const std::string&, float) { return Size(width, 40); });
        Label* label = Label::createWithSystemFont("story", "Arial", c.sizeBefore);
        ASSERT_FLOAT_EQ(label->getContentSize().width, width);
        wrapText(label, Size(c.target, 750));
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), c.sizeAfter);
    }
}

}  // namespace
