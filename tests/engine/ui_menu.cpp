/*
 * Checks which touches a Menu claims, when an item's callback fires and which picture the item
 * shows meanwhile. Touches enter through the dispatcher: the menu takes one that begins on a
 * usable item and keeps it until release, while others fall through to the listener on the layer.
 * Tests therefore read two results side by side, calls_ for callbacks and belowBegan_ for touches
 * let through. Table-driven tests run TearDown and SetUp themselves before each case, so set-up
 * has to restore everything a case may have changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/Sprite.h"
#include "ui_fixture.h"

namespace engine::uitest {
namespace {

// A 100 x 50 button centred on (500, 400) in a menu at (0, 0), held by a plain node on the
// layer, over a listener on the layer that hears whatever the menu lets through.
class MenuTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Needed because tests that loop over cases call SetUp again on the same fixture object,
        // where calls_ would still hold the previous case's entries.
        calls_.clear();
        addPicture("btn.png", 100, 50);
        addPicture("btn_on.png", 100, 50, Color4B(60, 200, 60, 255));
        addPicture("btn_off.png", 100, 50, Color4B(90, 90, 90, 255));
        listenBelow();
        item_ = MenuItemImage::create("btn.png", "btn_on.png", [this](Ref* sender) { calls_.push_back(sender); });
        // With the menu and its holder at the origin, item positions are window points: the button
        // covers 450 to 550 by 375 to 425.
        item_->setPosition(500, 400);
        // The null pointer ends the variable argument list.
        menu_ = Menu::create(item_, nullptr);
        holder_ = Node::create();
        holder_->addChild(menu_);
        layer_->addChild(holder_, 5);
    }

    Node* holder_ = nullptr;
    MenuItemImage* item_ = nullptr;
    Menu* menu_ = nullptr;
    // Senders in the order their callbacks ran. The pointers are not owned, so they serve for
    // counting and comparing.
    std::vector<Ref*> calls_;
};

TEST_F(MenuTest, MenuCoversTheWindowWithoutBeingALayer) {
    EXPECT_EQ(menu_->getPosition(), Vec2::ZERO);
    EXPECT_EQ(menu_->getContentSize(), director()->getWinSize());
    // The anchor is the middle but is ignored for placing, so position (0, 0) puts the lower left
    // corner at the origin. Otherwise the menu would sit half a window too far left and down.
    EXPECT_TRUE(menu_->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(menu_->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // The factories tell layers from other parents by type: a menu must not count as one.
    EXPECT_EQ(dynamic_cast<Layer*>(static_cast<Node*>(menu_)), nullptr);
    EXPECT_EQ(menu_->getDescription(), "Menu");
    EXPECT_EQ(item_->getDescription(), "MenuItemImage");
    EXPECT_EQ(item_->getContentSize(), Size(100, 50));
    EXPECT_EQ(item_->getParent(), menu_);
    EXPECT_TRUE(menu_->getTouchListener()->isSwallowTouches());
}

TEST_F(MenuTest, ItemUnderAParentAtScaleZeroIsNotHit) {
    // Singular transforms have no inverse: the touch lands nowhere in the item, not where the
    // item would stand unscaled (a hidden popup's buttons at scale 0 must not answer).
    for (float sx : {0.0f, 1.0f}) {
        // The first turn scales by (0, 1), the second by (1, 0): one flat axis is enough to make
        // the transform singular.
        holder_->setScaleX(sx);
        holder_->setScaleY(1 - sx);
        // The button's usual place, the origin, and the points on the lines it collapses to: x = 0
        // for the first turn, y = 0 for the second.
        for (Vec2 p : {Vec2(540, 420), Vec2(0, 0), Vec2(0, 420), Vec2(540, 0)}) tap(p);
    }
    EXPECT_TRUE(calls_.empty());
    // Two scalings times four taps, each of them heard below.
    EXPECT_EQ(belowBegan_, 8);
    const Vec2 converted = item_->convertToNodeSpace(Vec2(540, 420));
    // The holder is still flat in y here, and converting a point must not divide by zero.
    EXPECT_TRUE(std::isfinite(converted.x) && std::isfinite(converted.y));

    holder_->setScale(1);
    tap(Vec2(540, 420));
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(MenuTest, ItemWhosePicturesWereRemovedForgetsThem) {
    item_->removeAllChildren();
    frames(1);  // the release pool drains: nothing but the item may keep the pictures alive
    EXPECT_EQ(item_->getNormalImage(), nullptr);
    EXPECT_EQ(item_->getSelectedImage(), nullptr);
    // With both pictures gone, these calls find nothing to switch, fade or tint and must cope with
    // that.
    item_->selected();
    item_->unselected();
    item_->setOpacity(100);
    item_->setColor(Color3B::RED);
    item_->setEnabled(false);
    item_->setEnabled(true);
    tap(Vec2(540, 420));
    EXPECT_EQ(calls_.size(), 1u);  // still a button, with nothing drawn

    // A new picture can still be set afterwards and becomes a child of the item again.
    item_->setNormalImageFile("btn_off.png");
    ASSERT_NE(item_->getNormalImage(), nullptr);
    EXPECT_EQ(item_->getNormalImage()->getParent(), item_);
}

TEST_F(MenuTest, TapOnItemIsClaimedAndSwallowed) {
    tap(Vec2(540, 420));
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0], item_);
    EXPECT_EQ(belowBegan_, 0);

    // Edges count as inside.
    tap(Vec2(550, 425));
    EXPECT_EQ(calls_.size(), 2u);
    EXPECT_EQ(belowBegan_, 0);
}

TEST_F(MenuTest, MissPassesThrough) {
    // One point beyond the right edge at 550.
    tap(Vec2(551, 400));
    tap(Vec2(100, 100));
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(belowBegan_, 2);
    // The listener gets the release as well, so the menu leaves the whole touch alone.
    EXPECT_EQ(belowEnded_, 2);
}

TEST_F(MenuTest, DisabledOrHiddenMenuItemOrAncestorPassesThrough) {
    struct Case {
        const char* name;
        std::function<void()> off;
    };
    const std::vector<Case> cases = {
        {"menu disabled", [this] { menu_->setEnabled(false); }},
        {"menu hidden", [this] { menu_->setVisible(false); }},
        {"item disabled", [this] { item_->setEnabled(false); }},
        {"item hidden", [this] { item_->setVisible(false); }},
        {"ancestor hidden", [this] { holder_->setVisible(false); }},
        {"enclosing menu disabled",
         [this] {
             // The menu moves into a node that is itself a disabled menu's item.
             RefPtr<Menu> keep(menu_);
             menu_->removeFromParentAndCleanup(false);
             auto* outerItem = MenuItem::create();
             auto* outer = Menu::create(outerItem, nullptr);
             layer_->addChild(outer, 5);
             outerItem->addChild(menu_);
             // Position and anchor at zero keep the inner menu where it was, so the tap at (500,
             // 400) would still hit its button if the outer menu were enabled.
             outerItem->setPosition(0, 0);
             outerItem->setAnchorPoint(Vec2::ZERO);
             outer->setEnabled(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh scene. The lambdas capture this and read the members when
        // called, so they see the new objects and not those of the previous case. The framework's
        // own TearDown closes the last round.
        TearDown();
        SetUp();
        c.off();
        tap(Vec2(500, 400));
        EXPECT_TRUE(calls_.empty());
        EXPECT_EQ(belowBegan_, 1);
    }
}

TEST_F(MenuTest, ItemWithoutCallbackStillBlocksWhatLiesBelow) {
    // The overlay backdrop: one picture for all three states, no callback, scaled 2 x 1.
    addPicture("CS_BlackTransparent.png", 512, 768, Color4B(0, 0, 0, 128));
    auto* backdrop =
        MenuItemImage::create("CS_BlackTransparent.png", "CS_BlackTransparent.png", "CS_BlackTransparent.png");
    // 512 x 768 becomes 1024 x 768, and centred on (512, 384) it covers the whole window.
    backdrop->setScale(2.0f, 1.0f);
    backdrop->setPosition(512, 384);
    // Order 10 puts the backdrop above the holder at 5, so it is offered the touch before the
    // button's menu.
    layer_->addChild(Menu::create(backdrop, nullptr), 10);

    // Two opposite corners, then the centre of the covered button.
    for (Vec2 p : {Vec2(1, 1), Vec2(1023, 767), Vec2(500, 400)}) tap(p);
    EXPECT_EQ(belowBegan_, 0);
    EXPECT_TRUE(calls_.empty()) << "the backdrop lies over the button too";
}

TEST_F(MenuTest, HitTestFollowsItemScaleAndAncestorTransforms) {
    // One transform to apply after set-up, with a point just inside the moved or resized button
    // and one outside it.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Vec2 hit, miss;
    };
    // Scaled by 2 the item covers 400 to 600 by 350 to 450, so (595, 445) hits and (605, 400)
    // misses. Scaled by 0.5 it ends at x = 525. With the menu moved its centre is (700, 300), and
    // the miss is a point that used to hit.
    const std::vector<Case> cases = {
        {"unscaled", [] {}, Vec2(549, 424), Vec2(560, 400)},
        {"item scaled 2", [this] { item_->setScale(2); }, Vec2(595, 445), Vec2(605, 400)},
        {"item scaled 0.5", [this] { item_->setScale(0.5f); }, Vec2(520, 410), Vec2(530, 400)},
        {"menu moved", [this] { menu_->setPosition(200, -100); }, Vec2(740, 300), Vec2(540, 420)},
        {"layer scaled 2 about its centre",
         [this] { layer_->setScale(2); },
         // (500, 400) lands on (2 x 500 - 512, 2 x 400 - 384).
         Vec2(488 + 90, 416 + 40), Vec2(488 + 110, 416)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.setUp();
        tap(c.hit);
        EXPECT_EQ(calls_.size(), 1u);
        EXPECT_EQ(belowBegan_, 0);
        tap(c.miss);
        EXPECT_EQ(calls_.size(), 1u);
        EXPECT_EQ(belowBegan_, 1);
    }
}

TEST_F(MenuTest, CallbackOnlyAtEndInsideTheSameItem) {
    auto* other = MenuItemImage::create("btn.png", "btn_on.png", [this](Ref* sender) { calls_.push_back(sender); });
    other->setPosition(700, 400);
    menu_->addChild(other);

    // The item under the first touch is remembered. Sliding to another item neither selects that
    // one nor fires either callback.
    down(Vec2(500, 400));
    EXPECT_TRUE(calls_.empty()) << "nothing fires on the way down";
    move(Vec2(700, 400));
    up(Vec2(700, 400));
    EXPECT_TRUE(calls_.empty()) << "released on another item";
    EXPECT_FALSE(other->isSelected());

    down(Vec2(500, 400));
    move(Vec2(300, 400));
    up(Vec2(300, 400));
    EXPECT_TRUE(calls_.empty()) << "released outside";

    down(Vec2(500, 400));
    move(Vec2(300, 400));
    move(Vec2(510, 410));
    up(Vec2(510, 410));
    ASSERT_EQ(calls_.size(), 1u) << "back on the item before release";
    EXPECT_EQ(calls_[0], item_);
    // All three touches began on the item, so they stayed with the menu even while the finger was
    // off it.
    EXPECT_EQ(belowBegan_, 0);
}

TEST_F(MenuTest, PressedPictureShowsWhileHeld) {
    Sprite* normal = item_->getNormalImage();
    Sprite* pressed = item_->getSelectedImage();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    down(Vec2(500, 400));
    EXPECT_TRUE(item_->isSelected());
    EXPECT_EQ(menu_->getSelectedItem(), item_);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());

    // The touch still belongs to the menu after leaving the item, which is why moving back shows
    // the pressed picture again.
    move(Vec2(100, 100));
    EXPECT_TRUE(normal->isVisible()) << "off the item the normal picture is back";
    move(Vec2(500, 400));
    EXPECT_TRUE(pressed->isVisible());

    up(Vec2(500, 400));
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    // Release clears the menu's selection along with the item's.
    EXPECT_EQ(menu_->getSelectedItem(), nullptr);
}

TEST_F(MenuTest, DisabledPictureAndFallbacks) {
    auto* item = MenuItemImage::create("btn.png", "btn_on.png", "btn_off.png");
    menu_->addChild(item);
    item->setEnabled(false);
    EXPECT_TRUE(item->getDisabledImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    // Without a disabled picture a disabled item shows its normal one.
    item_->setEnabled(false);
    EXPECT_TRUE(item_->getNormalImage()->isVisible());
}

TEST_F(MenuTest, MissingPictureGivesPlaceholderItem) {
    // The captured log is shared, so it is emptied first. The name found below then comes from
    // this test.
    LogCapture::instance().clear();
    auto* item = MenuItemImage::create("no_such_button.png", "no_such_button.png", [](Ref*) {});
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->getNormalImage()->isPlaceholder());
    // The item takes its size from the placeholder, so it still has an area.
    EXPECT_EQ(item->getContentSize(), Size(Sprite::PLACEHOLDER_SIZE, Sprite::PLACEHOLDER_SIZE));
    EXPECT_TRUE(LogCapture::instance().contains("no_such_button.png"));
}

TEST_F(MenuTest, CallbackMayDisableOrRemoveTheMenu) {
    // The language chooser: the first tap disables the menu, so a second one passes on.
    item_->setCallback([this](Ref* sender) {
        calls_.push_back(sender);
        menu_->setEnabled(false);
    });
    tap(Vec2(500, 400));
    tap(Vec2(500, 400));
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_EQ(belowBegan_, 1);

    // A callback that takes the whole menu away while the dispatch still runs.
    menu_->setEnabled(true);
    item_->setCallback([this](Ref* sender) {
        calls_.push_back(sender);
        menu_->removeFromParent();
    });
    tap(Vec2(500, 400));
    EXPECT_EQ(calls_.size(), 2u);
    // Lets the release pool drain, so the removed menu is really gone before the next tap, which
    // then falls through to the listener.
    frames(2);
    tap(Vec2(500, 400));
    EXPECT_EQ(calls_.size(), 2u);
    EXPECT_EQ(belowBegan_, 2);
}

TEST_F(MenuTest, SecondFingerIsNotTakenWhileOneHoldsAnItem) {
    down(Vec2(500, 400), 1);
    // The second finger also lands on the item, but the menu is busy with the first and lets it
    // pass to the listener.
    down(Vec2(510, 400), 2);
    up(Vec2(510, 400), 2);
    EXPECT_EQ(belowBegan_, 1);
    // The other finger's release neither fired the callback nor ended the hold, so this release
    // makes the one call.
    up(Vec2(500, 400), 1);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(MenuTest, CreateTakesItemsUpToTheFirstNull) {
    auto* a = MenuItem::create();
    auto* b = MenuItemImage::create("btn.png", "btn_on.png");
    Menu* menu = Menu::create(a, b, nullptr);
    EXPECT_EQ(menu->getChildrenCount(), 2u);
    // The null ends the list instead of being skipped, so the third entry is left out and the
    // count is 1.
    Menu* fromArray = Menu::createWithArray({MenuItem::create(), nullptr, MenuItem::create()});
    EXPECT_EQ(fromArray->getChildrenCount(), 1u);
    EXPECT_EQ(Menu::create()->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine::uitest
