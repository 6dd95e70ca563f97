// The offscreen canvas: drawing nodes into it, erasing, clearing, saving, and showing it.
#include <gtest/gtest.h>

#include "io/Image.h"
#include "render/SoftwareRenderer.h"
#include "render/Texture2D.h"
#include "render_fixture.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

namespace engine::picturetest {
namespace {

// Draws nodes into an offscreen canvas and reads the result back as pixels, as images, as a saved
// PNG and as a node rendered with its scene. Drawing normally happens between begin() and end(),
// and pixels are read after end() has closed the pass. Canvas coordinates start at the bottom
// left, while exported images put the top row first unless told otherwise. Sprites are placed by
// their centre, which is where most expected coordinates come from.
class RenderTextureTest : public PictureTest {};

const Color4B kFog(200, 200, 200, 255), kClear(0, 0, 0, 0);

Sprite* filled(int w, int h, Color4B color) { return Sprite::createWithTexture(Texture2D::createFilled(w, h, color)); }

// A 64 x 48 canvas filled with fog by a sprite that is in no scene.
RenderTexture* foggedCanvas() {
    RenderTexture* canvas = RenderTexture::create(64, 48);
    Sprite* fog = filled(64, 48, kFog);
    // Half the canvas size, so the centred sprite covers the canvas exactly.
    fog->setPosition(32, 24);
    canvas->begin();
    canvas->drawNode(fog);
    canvas->end();
    return canvas;
}

TEST_F(RenderTextureTest, EraseBlendOpensTheCanvasUnderTheBrush) {
    RenderTexture* canvas = foggedCanvas();
    ASSERT_EQ(canvas->pixelAt(5, 5), kFog);

    // A brush with an opaque core and a half-transparent rim, stamped like the towel wipe does:
    // temporary sprites of the brush texture, never added to a scene.
    Image brushPicture;
    ASSERT_TRUE(brushPicture.initWithColor(8, 8, Color4B(255, 255, 255, 128)));
    // Pixels 2 to 5 in both directions form the opaque core, which leaves a rim two pixels wide.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) brushPicture.setPixel(x, y, Color4B(255, 255, 255, 255));
    Texture2D* brush = Texture2D::createWithImage(brushPicture);
    canvas->begin();
    // Each stamp is 8 wide, so the three cover x from 16, 17 and 18 onwards. Column 16 is touched
    // once, by the rim of the first stamp, while column 21 lies under the core of all three.
    for (float x : {20.0f, 21.0f, 22.0f}) {
        Sprite* stamp = Sprite::createWithTexture(brush);
        stamp->setBlendFunc(BlendFunc::ERASE);
        stamp->setPosition(x, 24);
        canvas->drawNode(stamp);
    }
    canvas->end();

    EXPECT_EQ(canvas->pixelAt(21, 24), kClear) << "under the opaque core";
    // Erasing multiplies what is there by one minus the brush alpha. With alpha 128 the factor is
    // 127/255, so 255 becomes 127 and the fog's 200 becomes 99.6, rounded to 100.
    EXPECT_EQ(canvas->pixelAt(16, 24).a, 127) << "under one stamp of the rim";
    EXPECT_EQ(canvas->pixelAt(16, 24).r, 100);
    EXPECT_EQ(canvas->pixelAt(40, 24), kFog) << "away from the stroke";

    canvas->clear(0, 0, 0, 0);
    EXPECT_EQ(canvas->pixelAt(40, 24), kClear) << "a clear takes effect at once";
}

TEST_F(RenderTextureTest, DrawsANodeWithItsChildrenWhereItStandsInItsTree) {
    Layer* layer = runLayerScene();
    layer->setScaleY(0.5f);  // squeezed around the window centre, as under a banner
    Sprite* panel = filled(100, 100, Color4B(0, 0, 255, 255));
    panel->setPosition(200, 200);
    layer->addChild(panel);
    Sprite* badge = filled(10, 10, Color4B(255, 0, 0, 255));
    // The middle of the 100-point panel, so the badge ends up at (200, 200) in the window once the
    // layer is at full height.
    badge->setPosition(50, 50);
    panel->addChild(badge);
    Sprite* button = filled(40, 40, Color4B(0, 255, 0, 255));
    button->setPosition(600, 300);
    layer->addChild(button);

    Size win = director()->getWinSize();
    RenderTexture* canvas = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    // The canvas's own position must not shift what is drawn into it: the checks below use window
    // coordinates unchanged.
    canvas->setPosition(win.width / 2, win.height / 2);

    // The layer is stretched and the button hidden just for this pass, and both are restored after
    // end(). At half height the panel would cover y from 267 to 317 in a window 768 high, and both
    // points checked on it would be empty.
    layer->setScaleY(1.0f);
    button->setVisible(false);
    canvas->begin();
    canvas->drawNode(layer);
    canvas->end();
    layer->setScaleY(0.5f);
    button->setVisible(true);

    EXPECT_EQ(canvas->pixelAt(200, 200), Color4B(255, 0, 0, 255)) << "the child, at full height";
    EXPECT_EQ(canvas->pixelAt(160, 240), Color4B(0, 0, 255, 255));
    EXPECT_EQ(canvas->pixelAt(600, 300), kClear) << "hidden nodes are not drawn";

    Image* picture = canvas->newImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 1024);
    EXPECT_EQ(picture->getPixel(200, 767 - 200), Color4B(255, 0, 0, 255)) << "upright: row 0 is the top";
    Image* raw = canvas->newImage(false);
    EXPECT_EQ(raw->getPixel(200, 200), Color4B(255, 0, 0, 255)) << "unflipped: bottom row first";

    ASSERT_TRUE(canvas->saveToFile("Image_Save.png"));
    std::string bytes;
    {
        // The inner block closes the file once its bytes are copied. Reading through path() also
        // shows that a bare file name is saved in the writable folder.
        std::ifstream in(path("Image_Save.png"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 26u);
    // In a PNG the signature takes 8 bytes and the header chunk's length and type another 8; width
    // and height follow, which puts the bit depth at byte 24 and the colour type at byte 25.
    EXPECT_EQ(bytes[24], 8) << "8-bit";
    EXPECT_EQ(bytes[25], 2) << "RGB without alpha";
    // Saving does not create folders, so a path into an absent one reports failure, as does an
    // empty name.
    EXPECT_FALSE(canvas->saveToFile(path("missing folder/x.png")));
    EXPECT_FALSE(canvas->saveToFile(""));
}

TEST_F(RenderTextureTest, ShowsItsPixelsAsANodeOfTheScene) {
    Layer* layer = runLayerScene();
    RenderTexture* canvas = RenderTexture::create(40, 20);
    // Colour parts run from 0 to 1 here, unlike the 0 to 255 of Color4B. Nothing is drawn before
    // end(), so the clear alone fills the canvas.
    canvas->beginWithClear(1, 0, 0, 1);
    canvas->end();
    canvas->setPosition(100, 100);
    // Added before the sprite but with the higher order of 40, so it has to be drawn on top.
    layer->addChild(canvas, 40);
    Sprite* under = filled(200, 200, Color4B(0, 0, 255, 255));
    under->setPosition(100, 100);
    layer->addChild(under, 0);

    SoftwareRenderer screen(200, 200);
    screen.renderScene(director()->getRunningScene());
    EXPECT_EQ(screen.pixelAt(100, 100), Color4B(255, 0, 0, 255));
    // The canvas covers x from 80 to 120 and y from 90 to 110, so this point is just inside its
    // lower left corner and (100, 115) is just above it.
    EXPECT_EQ(screen.pixelAt(81, 91), Color4B(255, 0, 0, 255));
    EXPECT_EQ(screen.pixelAt(100, 115), Color4B(0, 0, 255, 255)) << "20 high, centred on its position";

    canvas->setVisible(false);
    screen.renderScene(director()->getRunningScene());
    EXPECT_EQ(screen.pixelAt(100, 100), Color4B(0, 0, 255, 255));

    // Cleared to transparent, it lets the scene show through.
    canvas->setVisible(true);
    canvas->clear(0, 0, 0, 0);
    screen.renderScene(director()->getRunningScene());
    EXPECT_EQ(screen.pixelAt(100, 100), Color4B(0, 0, 255, 255));
}

TEST_F(RenderTextureTest, GlobalZOrdersAcrossOnePassAndDrawingOutsideBeginEnd) {
    RenderTexture* canvas = RenderTexture::create(10, 10);
    Sprite* top = filled(10, 10, Color4B(255, 0, 0, 255));
    top->setPosition(5, 5);
    top->setGlobalZOrder(2);
    Sprite* bottom = filled(10, 10, Color4B(0, 255, 0, 255));
    bottom->setPosition(5, 5);
    canvas->begin();
    // Drawn first but with the higher global order, so it can end up on top only if the whole pass
    // is sorted before drawing.
    canvas->drawNode(top);
    canvas->drawNode(bottom);
    EXPECT_TRUE(canvas->isDrawing());
    canvas->end();
    EXPECT_EQ(canvas->pixelAt(5, 5), Color4B(255, 0, 0, 255));

    canvas->drawNode(bottom);  // outside begin/end: drawn at once
    // The order of 2 on the other sprite no longer matters, since sorting applies within one pass.
    EXPECT_EQ(canvas->pixelAt(5, 5), Color4B(0, 255, 0, 255));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

}  // namespace
}  // namespace engine::picturetest
