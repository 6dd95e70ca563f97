/*
 * Checks a progress bar's stored value, the rectangle it reveals, the pixels it draws and the two
 * actions that animate it. Values go in through setPercentage, called directly or by way of an
 * action run on the bar, and are judged by getPercentage, getVisibleRect or rendered pixels. An
 * action moves the bar only as frames() steps time, so frames must pass between starting it and
 * reading its result. The expected numbers rest on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "actions/ProgressFromTo.h"
#include "actions/ProgressTo.h"
#include "render/SoftwareRenderer.h"
#include "render/Texture2D.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "ui_fixture.h"

namespace engine::uitest {
namespace {

class ProgressTest : public UiTest {
protected:
    /// A bar over a 100 x 200 picture, on the layer.
    ProgressTimer* makeBar() {
        addPicture("bar.png", 100, 200);
        ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
        bar->setType(ProgressTimer::Type::BAR);
        layer_->addChild(bar);
        return bar;
    }
};

TEST_F(ProgressTest, PercentageIsAClampedFloat) {
    ProgressTimer* bar = makeBar();
    EXPECT_EQ(bar->getContentSize(), Size(100, 200));
    EXPECT_EQ(bar->getDescription(), "ProgressTimer");
    const std::vector<std::pair<float, float>> cases = {
        {0, 0}, {42.5f, 42.5f}, {100, 100}, {-5, 0}, {108, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    // One bar takes the cases in order, so NaN arrives while it stands at 100: the expected 0
    // shows that NaN resets the value instead of being ignored.
    for (auto [in, out] : cases) {
        bar->setPercentage(in);
        EXPECT_EQ(bar->getPercentage(), out) << in;
    }
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressTest, CountedMovesAccumulateInFloat) {
    // +0.95 worked out in double and stored back as a float, 100 times, ends just below 95.
    ProgressTimer* bar = makeBar();
    for (int i = 0; i < 100; ++i) bar->setPercentage(static_cast<float>(static_cast<double>(bar->getPercentage()) + 0.95));
    EXPECT_LT(bar->getPercentage(), 95.0f);
    EXPECT_GT(bar->getPercentage(), 94.99f);
}

TEST_F(ProgressTest, VisiblePartFollowsMidpointAndRate) {
    struct Case {
        const char* name;
        Vec2 midpoint, rate;
        Rect expected;  // at 30 % of 100 x 200
    };
    // An axis with rate 0 keeps its full length and ignores its midpoint; an axis with rate 1
    // shrinks to 30 %, and the midpoint shares out the hidden rest. From the centre: width 30, x =
    // 0.5 * (100 - 30) = 35. From the top: height 60, y = 1 * (200 - 60) = 140, as y grows
    // upwards.
    const std::vector<Case> cases = {
        {"from the bottom", Vec2(1, 0), Vec2(0, 1), Rect(0, 0, 100, 60)},
        {"from the top", Vec2(0, 1), Vec2(0, 1), Rect(0, 140, 100, 60)},
        {"from the left", Vec2(0, 0), Vec2(1, 0), Rect(0, 0, 30, 200)},
        {"from the right", Vec2(1, 0), Vec2(1, 0), Rect(70, 0, 30, 200)},
        {"from the centre", Vec2(0.5f, 0.5f), Vec2(1, 0), Rect(35, 0, 30, 200)},
    };
    ProgressTimer* bar = makeBar();
    bar->setPercentage(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        Rect r = bar->getVisibleRect();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3);
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3);
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3);
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3);
    }
    // The bar still has the last case's rate, which varies only the width, yet at 0 % the height
    // must be 0 too.
    bar->setPercentage(0);
    EXPECT_EQ(bar->getVisibleRect().size.height, 0);
}

TEST_F(ProgressTest, DrawsTheMatchingPartOfThePicture) {
    // A 40 x 40 picture: top half green, bottom half blue. At 50 % from the bottom the bar shows
    // the blue half in place, not the green half squeezed down.
    std::vector<std::uint8_t> px(40 * 40 * 4);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Row 0 of the pixel data is the picture's top, whereas pixelAt counts y from the
            // bottom.
            std::uint8_t* p = &px[(y * 40 + x) * 4];
            p[0] = 0, p[1] = y < 20 ? 255 : 0, p[2] = y < 20 ? 0 : 255, p[3] = 255;
        }
    RefPtr<Texture2D> texture = Texture2D::createWithPixels(40, 40, px.data(), px.size());
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(texture.get()));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(1, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPercentage(50);

    SoftwareRenderer renderer(40, 40);
    renderer.renderScene(bar, Color4B(0, 0, 0, 255));
    EXPECT_EQ(renderer.pixelAt(20, 5), Color4B(0, 0, 255, 255));
    // This sample tells cropping from squeezing: the whole picture pressed into 20 rows would be
    // green from y = 10 to 20.
    EXPECT_EQ(renderer.pixelAt(20, 15), Color4B(0, 0, 255, 255));
    EXPECT_EQ(renderer.pixelAt(20, 30), Color4B(0, 0, 0, 255)) << "the top half is still empty";

    bar->setPercentage(100);
    renderer.renderScene(bar, Color4B(0, 0, 0, 255));
    EXPECT_EQ(renderer.pixelAt(20, 30), Color4B(0, 255, 0, 255));
    bar->setPercentage(0);
    renderer.renderScene(bar, Color4B(0, 0, 0, 255));
    EXPECT_EQ(renderer.pixelAt(20, 5), Color4B(0, 0, 0, 255));
}

TEST_F(ProgressTest, ProgressToStartsFromTheCurrentValue) {
    ProgressTimer* bar = makeBar();
    bar->setPercentage(40);
    bar->runAction(ProgressTo::create(1.0f, 50));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40) << "the first update comes at the next frame";
    // 30 of 60 frames give 40 + 10 * 30 / 60 = 45; the tolerance covers one frame's step of about
    // 0.17.
    frames(30);
    EXPECT_NEAR(bar->getPercentage(), 45, 0.2);
    // One frame more than the full second, so that rounding in the summed time cannot leave the
    // action unfinished.
    frames(31);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

    // A second fill to 60 raises the bar by 10 from where it stands, not from 0.
    bar->runAction(ProgressTo::create(0.5f, 60));
    // One of 30 frames adds 10 / 30, giving about 50.33; a start from 0 would give 2.
    frames(1);
    EXPECT_GT(bar->getPercentage(), 50);
    EXPECT_LT(bar->getPercentage(), 51);
    frames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 60);
}

TEST_F(ProgressTest, ProgressFromToBeyondHundredIsClamped) {
    ProgressTimer* bar = makeBar();
    bar->setPercentage(10);
    bar->runAction(ProgressFromTo::create(1.0f, 95, 103));
    frames(1);
    // 95 + 8 / 60 = 95.13 after one frame.
    EXPECT_NEAR(bar->getPercentage(), 95.13f, 0.01) << "starts from its own value, not the bar's";
    frames(30);
    EXPECT_NEAR(bar->getPercentage(), 99, 0.2);
    frames(40);
    EXPECT_EQ(bar->getPercentage(), 100);
}

TEST_F(ProgressTest, ActionsCopyAndReverse) {
    ProgressTimer* bar = makeBar();
    // Reversed, the action runs from 80 down to 20, so ending at 20 proves that the swap survives
    // clone().
    RefPtr<ProgressFromTo> back = ProgressFromTo::create(0.5f, 20, 80)->reverse();
    bar->runAction(back->clone());
    frames(40);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
    bar->runAction(ProgressTo::create(0, 70)->clone());
    frames(1);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 70) << "zero duration: done at the first step";
}

}  // namespace
}  // namespace engine::uitest
