// The software renderer: drawing order, transforms, blending and the saved picture.
#include <gtest/gtest.h>

#include <tuple>

#include "io/Image.h"
#include "render/SoftwareRenderer.h"
#include "render/Texture2D.h"
#include "render_fixture.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace engine::picturetest {
namespace {

class SoftwareRendererTest : public PictureTest {};

const Color4B kWhite(255, 255, 255, 255), kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kYellow(255, 255, 0, 255), kMagenta(255, 0, 255, 255), kCyan(0, 255, 255, 255), kBlack(0, 0, 0, 255);

// Puts a filled square into the tree. The expected pixels count on a centred anchor: side 10 at
// (10, 10) covers 5 to 15 on both axes. The sprite comes back so that a test can go on to change
// its opacity, blend or z.
Sprite* block(Node* parent, Color4B color, Vec2 position, float side = 10, int z = 0) {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createFilled(static_cast<int>(side), static_cast<int>(side), color));
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// The pixel at world point (x, y) of an upright picture of height `h`.
Color4B at(const Image& image, int x, int y) { return image.getPixel(x, image.getHeight() - 1 - y); }

TEST_F(SoftwareRendererTest, SmallSceneSavedAsPngShowsOrderOpacityEraseAndVisibility) {
    Node* root = Node::create();
    block(root, kWhite, Vec2(32, 24), 64);  // a 64 x 48 canvas shows the middle of it

    // Local z: the later sibling with the lower z goes under.
    block(root, kBlue, Vec2(10, 10), 10, 1);
    // Blue spans x 5 to 15 and green 7 to 17, so pixel 11 lies in both and tells which is on top,
    // while pixel 16 belongs to green alone.
    block(root, kGreen, Vec2(12, 10), 10, 0);
    // A child with a negative z goes under its parent, the rest of it shows beside.
    Sprite* parent = block(root, kRed, Vec2(40, 10));
    // A child's position counts from its parent's lower left corner, here (35, 5), so this one is
    // centred at (42, 10) and spans x 37 to 47. Pixel 43 lies in both squares, pixel 46 in the
    // child alone.
    block(parent, kYellow, Vec2(7, 5), 10, -1);
    // Global z wins over local z.
    block(root, kMagenta, Vec2(30, 30))->setGlobalZOrder(1);
    // Cyan comes later and has a local z of 100, yet must lose pixel 31 to magenta, where the two
    // overlap. Pixel 36 is cyan's own.
    block(root, kCyan, Vec2(32, 30), 10, 100);
    // Half opacity over white.
    block(root, kRed, Vec2(50, 40), 8)->setOpacity(128);
    // The erase blend clears what lies under the brush (transparent black, black once saved as RGB).
    block(root, kGreen, Vec2(20, 40), 6)->setBlendFunc(BlendFunc::ERASE);
    // A hidden node hides its children too.
    Sprite* hidden = block(root, kBlack, Vec2(50, 10), 8);
    block(hidden, kBlack, Vec2(4, 4), 8);
    hidden->setVisible(false);

    SoftwareRenderer renderer(64, 48);
    renderer.renderScene(root);
    ASSERT_TRUE(renderer.savePng(path("scene.png")));

    Image picture;
    ASSERT_TRUE(picture.initWithImageFile(path("scene.png")));
    ASSERT_EQ(picture.getWidth(), 64);
    ASSERT_EQ(picture.getHeight(), 48);
    EXPECT_EQ(at(picture, 11, 10), kBlue);
    EXPECT_EQ(at(picture, 16, 10), kGreen);
    EXPECT_EQ(at(picture, 43, 10), kRed);
    EXPECT_EQ(at(picture, 46, 10), kYellow);
    EXPECT_EQ(at(picture, 31, 30), kMagenta);
    EXPECT_EQ(at(picture, 36, 30), kCyan);
    // Red at alpha 128 lets 255 - 128 = 127 parts of the white through: red 128 + 127 = 255, green
    // and blue 127.
    EXPECT_EQ(at(picture, 50, 40), Color4B(255, 127, 127, 255));
    EXPECT_EQ(renderer.pixelAt(20, 40), Color4B(0, 0, 0, 0));
    EXPECT_EQ(at(picture, 20, 40), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(picture, 24, 40), kWhite);
    EXPECT_EQ(at(picture, 50, 10), kWhite);
    EXPECT_EQ(at(picture, 53, 13), kWhite);
    EXPECT_EQ(at(picture, 0, 47), kWhite);
    // The world origin is the lower left corner of the canvas, row 0 of the picture its top.
    EXPECT_EQ(renderer.pixelAt(11, 10), kBlue);
    EXPECT_EQ(picture.getPixel(11, 37), kBlue);
}

TEST_F(SoftwareRendererTest, TransformsAnchorsAndFlipsPlaceThePicture) {
    // Two texels side by side: red on the left, blue on the right.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    struct Case {
        const char* name;
        float scaleX, scaleY, rotation;
        bool flipX;
        Vec2 anchor, position;
        Vec2 redAt, blueAt;
    };
    // At scale 10 the sprite is 20 x 10. Centred on (32, 24) it spans x 22 to 42 with the seam at
    // 32, so 25 and 38 sit well inside the halves. A quarter turn clockwise points its left end
    // up, which puts red at y 24 to 34 and blue at 14 to 24.
    const Case cases[] = {
        {"plain", 10, 10, 0, false, {0.5f, 0.5f}, {32, 24}, {25, 24}, {38, 24}},
        {"flipped", 10, 10, 0, true, {0.5f, 0.5f}, {32, 24}, {38, 24}, {25, 24}},
        {"mirrored by scale", -10, 10, 0, false, {0.5f, 0.5f}, {32, 24}, {38, 24}, {25, 24}},
        {"rotated clockwise", 10, 10, 90, false, {0.5f, 0.5f}, {32, 24}, {32, 31}, {32, 17}},
        {"anchored at the corner", 10, 10, 0, false, {0, 0}, {0, 0}, {5, 5}, {15, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithPixels(2, 1, pixels, sizeof(pixels)));
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setAnchorPoint(c.anchor);
        sprite->setPosition(c.position);
        SoftwareRenderer renderer(64, 48);
        renderer.renderScene(sprite);
        EXPECT_EQ(renderer.pixelAt(static_cast<int>(c.redAt.x), static_cast<int>(c.redAt.y)), kRed);
        EXPECT_EQ(renderer.pixelAt(static_cast<int>(c.blueAt.x), static_cast<int>(c.blueAt.y)), kBlue);
        // No case reaches this corner. Full alpha shows that renderScene lays an opaque ground,
        // since a new canvas reads (0, 0, 0, 0), as the fillRect test expects.
        EXPECT_EQ(renderer.pixelAt(63, 47), kBlack);
    }
}

TEST_F(SoftwareRendererTest, TextureRectAndColourTint) {
    // Top left red, top right green, bottom left blue, bottom right white.
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Rows run from the top, so y in a texture rectangle counts downwards: Rect(0, 1, 1, 1) is the
    // bottom left texel, blue.
    Texture2D* texture = Texture2D::createWithPixels(2, 2, pixels, sizeof(pixels));
    struct Case {
        Rect rect;
        Color3B tint;
        Color4B expected;
    };
    const Case cases[] = {
        {Rect(1, 0, 1, 1), Color3B::WHITE, kGreen},
        {Rect(0, 1, 1, 1), Color3B::WHITE, kBlue},
        {Rect(1, 1, 1, 1), Color3B(255, 0, 0), kRed},
        {Rect(1, 1, 1, 1), Color3B(0, 0, 0), kBlack},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(texture, c.rect);
        // The size follows the rectangle, not the 2 x 2 texture. Scaled by 20 around (16, 16) the
        // sprite covers 6 to 26, which leaves (1, 1) bare.
        EXPECT_EQ(sprite->getContentSize(), Size(1, 1));
        sprite->setScale(20);
        sprite->setPosition(16, 16);
        sprite->setColor(c.tint);
        SoftwareRenderer renderer(32, 32);
        renderer.clear(kYellow);
        // renderNode draws over what the canvas already holds, without renderScene's black ground,
        // so the yellow must survive around the sprite.
        renderer.renderNode(sprite);
        EXPECT_EQ(renderer.pixelAt(16, 16), c.expected);
        EXPECT_EQ(renderer.pixelAt(1, 1), kYellow);
    }
}

// With the premultiplied blend a source's colour is first multiplied by its alpha. In the first
// case (255, 0, 0, 128) becomes (128, 0, 0, 128) and the destination keeps 127/255 of itself: blue
// 127, alpha 128 + 127 = 255.
TEST_F(SoftwareRendererTest, BlendFactorsFollowTheGlArithmetic) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Color4B source;       // straight alpha, as in a picture
        Color4B destination;  // opaque or premultiplied
        Color4B expected;     // premultiplied
    };
    // Products round to the nearest whole: replacing with (10, 20, 30, 40) turns 1.57, 3.14 and
    // 4.71 into 2, 3 and 5. The half eraser keeps 127/255 of each channel, so 200 becomes 99.6 and
    // reads 100. Sums stop at 255, as the additive alpha shows.
    const Case cases[] = {
        {"normal", BlendFunc::ALPHA_PREMULTIPLIED, {255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
        {"straight normal, opaque", BlendFunc::ALPHA_NON_PREMULTIPLIED, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}},
        {"additive", BlendFunc::ADDITIVE, {100, 0, 0, 255}, {50, 50, 50, 255}, {150, 50, 50, 255}},
        {"erase, opaque brush", BlendFunc::ERASE, {9, 9, 9, 255}, {200, 100, 50, 255}, {0, 0, 0, 0}},
        {"erase, half brush", BlendFunc::ERASE, {9, 9, 9, 128}, {200, 100, 50, 255}, {100, 50, 25, 127}},
        {"replace", BlendFunc::DISABLE, {10, 20, 30, 40}, {200, 200, 200, 255}, {2, 3, 5, 40}},
        {"multiply", {GL_DST_COLOR, GL_ZERO}, {128, 255, 0, 255}, {200, 200, 200, 255}, {100, 200, 0, 255}},
        {"unknown factors act as one", {0x9999, 0x9999}, {10, 10, 10, 255}, {20, 20, 20, 255}, {30, 30, 30, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareRenderer renderer(1, 1);
        renderer.clear(c.destination);
        Texture2D* texel = Texture2D::createFilled(1, 1, c.source);
        renderer.drawTexture(texel, Rect(0, 0, 1, 1), Size(1, 1), AffineTransform::IDENTITY, Color4B::WHITE, c.blend,
                             false, false);
        EXPECT_EQ(renderer.pixelAt(0, 0), c.expected);
    }
}

TEST_F(SoftwareRendererTest, FillRectAndDegenerateDrawsAreSafe) {
    SoftwareRenderer renderer(8, 8);
    renderer.fillRect(Rect(2, 2, 3, 3), AffineTransform::IDENTITY, Color4B(0, 255, 0, 255), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(renderer.pixelAt(3, 3), kGreen);
    EXPECT_EQ(renderer.pixelAt(5, 5), Color4B(0, 0, 0, 0));

    Texture2D* texel = Texture2D::createFilled(1, 1, kRed);
    const AffineTransform flat{0, 0, 0, 0, 4, 4};
    // The two scales multiply to 1e60, beyond the largest float (about 3.4e38), and the far
    // corners lie well outside the range of an int.
    const AffineTransform huge{1e30f, 0, 0, 1e30f, -1e30f, 0};
    renderer.drawTexture(nullptr, Rect(0, 0, 1, 1), Size(8, 8), AffineTransform::IDENTITY, Color4B::WHITE,
                         BlendFunc::ALPHA_PREMULTIPLIED, false, false);
    renderer.drawTexture(texel, Rect(0, 0, 1, 1), Size(8, 8), flat, Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED,
                         false, false);
    renderer.drawTexture(texel, Rect(0, 0, 0, 0), Size(8, 8), AffineTransform::IDENTITY, Color4B::WHITE,
                         BlendFunc::ALPHA_PREMULTIPLIED, false, false);
    renderer.drawTexture(texel, Rect(-5, -5, 50, 50), Size(8, 8), huge, Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED,
                         false, false);
    // A source rectangle beyond the texture samples its edge.
    renderer.drawTexture(texel, Rect(-5, -5, 50, 50), Size(1, 1), AffineTransform::translation(7, 7), Color4B::WHITE,
                         BlendFunc::ALPHA_PREMULTIPLIED, false, false);
    EXPECT_EQ(renderer.pixelAt(7, 7), kRed);
    // The null texture, the empty rectangle and the huge transform each had a target that takes in
    // this pixel, so paint from one of them would show here.
    EXPECT_EQ(renderer.pixelAt(0, 7), Color4B(0, 0, 0, 0));
}

TEST_F(SoftwareRendererTest, ScreenshotOfTheRunningSceneHasTheWindowSize) {
    Layer* layer = runLayerScene();
    block(layer, kRed, Vec2(512, 384), 100);
    Scene* scene = director()->getRunningScene();

    Image* picture = renderToImage(scene);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 1024);
    EXPECT_EQ(picture->getHeight(), 768);
    EXPECT_EQ(at(*picture, 512, 384), kRed);
    EXPECT_EQ(at(*picture, 10, 10), kBlack);

    EXPECT_TRUE(saveScenePng(scene, path("shot.png")));
    int w = 0, h = 0;
    EXPECT_TRUE(Image::pngFileSize(path("shot.png"), &w, &h));
    EXPECT_EQ(std::make_tuple(w, h), std::make_tuple(1024, 768));
    // A missing folder is not created; the failure comes back as false.
    EXPECT_FALSE(saveScenePng(scene, path("no such folder/shot.png")));
}

}  // namespace
}  // namespace engine::picturetest
