// Sprites, the texture cache, sprite frames and frame animation.
#include <gtest/gtest.h>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "base/Log.h"
#include "io/Image.h"
#include "render/SoftwareRenderer.h"
#include "render/TextureCache.h"
#include "render_fixture.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

namespace engine::picturetest {
namespace {

class SpriteTest : public PictureTest {
protected:
    // The cache is one shared instance, so tests that expect an exact texture count rely on it
    // being empty when they start.
    TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(SpriteTest, PictureFromFileSetsRectAndContentSize) {
    writePng("pics/tool.png", 30, 20, Color4B(10, 20, 30, 255));
    Sprite* sprite = Sprite::create("pics/tool.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 30, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getFileName(), "pics/tool.png");
    EXPECT_EQ(sprite->getDescription(), "Sprite");
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    // The cache key is the file name as it was passed to create.
    EXPECT_EQ(sprite->getTexture(), cache()->getTextureForKey("pics/tool.png"));

    // A part of a picture shares the whole texture. Only the rectangle differs, and the content
    // size follows the rectangle, not the texture.
    Sprite* part = Sprite::create("pics/tool.png", Rect(5, 5, 10, 4));
    EXPECT_EQ(part->getContentSize(), Size(10, 4));
    EXPECT_EQ(part->getTexture(), sprite->getTexture()) << "one texture per file name";
}

TEST_F(SpriteTest, ChangingThePictureResetsRectAndContentSize) {
    writePng("small.png", 30, 20, Color4B(255, 0, 0, 255));
    writePng("big.png", 50, 40, Color4B(0, 255, 0, 255));
    Sprite* sprite = Sprite::create("small.png");
    // Both the rectangle and the scale are moved off their defaults first, so the checks below can
    // tell what a picture change resets from what it keeps.
    sprite->setTextureRect(Rect(0, 0, 5, 5));
    sprite->setScale(2);

    sprite->setTexture("big.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 50, 40));
    EXPECT_EQ(sprite->getContentSize(), Size(50, 40));
    EXPECT_EQ(sprite->getFileName(), "big.png");
    // The scale of 2 survives the change of picture: 50 x 40 becomes 100 x 80 in the parent's
    // space.
    EXPECT_EQ(sprite->getBoundingBox().size, Size(100, 80));

    sprite->setSpriteFrame(SpriteFrame::create("small.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    EXPECT_EQ(sprite->getFileName(), "small.png");

    sprite->setTexture(cache()->addImage("big.png"));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 50, 40));

    // A failed change does not keep the old picture. The sprite turns into a placeholder with the
    // placeholder's size.
    sprite->setTexture("absent.png");
    EXPECT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(Sprite::PLACEHOLDER_SIZE, Sprite::PLACEHOLDER_SIZE));
}

TEST_F(SpriteTest, MissingPictureGivesAReportedPlaceholder) {
    Sprite* sprite = Sprite::create("Ear/NoSuchTool.png");
    ASSERT_NE(sprite, nullptr);
    // create never fails for a missing file here: callers get a usable sprite and have to ask
    // isPlaceholder to learn that the picture is absent.
    EXPECT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
    EXPECT_TRUE(logged("missing asset: Ear/NoSuchTool.png"));
    ASSERT_EQ(files()->missingAssets().size(), 1u);
    EXPECT_EQ(files()->missingAssets()[0], "Ear/NoSuchTool.png");
    // Asked for again and again, it is reported once a run.
    LogCapture::instance().clear();
    // Asked directly, the cache answers null for a missing picture, while Sprite::create covers
    // the same failure with a placeholder. Neither path logs or lists the name a second time.
    EXPECT_EQ(cache()->addImage("Ear/NoSuchTool.png"), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Sprite::create("Ear/NoSuchTool.png")->isPlaceholder());
    EXPECT_EQ(files()->missingAssets().size(), 1u);
    EXPECT_FALSE(logged("Ear/NoSuchTool.png"));

    // The placeholder is transparent: nothing shows where it stands.
    sprite->setPosition(32, 32);
    // The 64 x 64 placeholder centred at (32, 32) covers this whole target, so reading the clear
    // colour at the centre shows it painted nothing.
    SoftwareRenderer renderer(64, 64);
    renderer.renderScene(sprite, Color4B(1, 2, 3, 255));
    EXPECT_EQ(renderer.pixelAt(32, 32), Color4B(1, 2, 3, 255));

    // A subclass-style set-up learns of the failure.
    Sprite* other = Sprite::create();
    // Unlike create, initWithFile reports the failure through its result, for an empty name too,
    // yet still leaves the sprite as a placeholder.
    EXPECT_FALSE(other->initWithFile("also-missing.png"));
    EXPECT_FALSE(other->initWithFile(""));
    EXPECT_TRUE(other->isPlaceholder());
}

TEST_F(SpriteTest, CorruptPicturesAreErrorsNamingTheFile) {
    // writePng also returns the bytes of the file, which the cases below cut short or overwrite.
    const std::string good = writePng("good.png", 4, 4, Color4B(1, 1, 1, 255));
    // Not a picture at all: refused when asked for, and the sprite is the 64 x 64 placeholder.
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"empty.png", ""},
        {"text.png", "this is not a picture"},
        {"signature-only.png", good.substr(0, 12)},
    };
    // The 12 bytes of signature-only.png end before the width and height, so there is no size to
    // fall back on and the picture is refused at once.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, c.bytes);
        LogCapture::instance().clear();
        EXPECT_EQ(cache()->addImage(c.name), nullptr);
        EXPECT_TRUE(logged(c.name));
        // The log is cleared again so that the check after Sprite::create sees only what that
        // second request says.
        LogCapture::instance().clear();
        Sprite* sprite = Sprite::create(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->isPlaceholder());
        EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
        EXPECT_FALSE(logged(c.name)) << "a failure is said once a run";
    }
    // A sound header over corrupt data: the size is the header's, and the error naming the file
    // comes when the pixels are first read, which then stay transparent.
    const struct {
        const char* name;
        std::string bytes;
    } corruptPixels[] = {
        {"truncated.png", good.substr(0, good.size() / 2)},
        {"header-only.png", good.substr(0, 33)},
        {"garbled.png", good.substr(0, 40) + std::string(200, '\x7f')},
    };
    for (const auto& c : corruptPixels) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, c.bytes);
        LogCapture::instance().clear();
        Sprite* sprite = Sprite::create(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
        EXPECT_FALSE(logged(c.name)) << "nothing is decoded before it is drawn";
        Texture2D* texture = sprite->getTexture();
        ASSERT_NE(texture, nullptr);
        // This read triggers the first decode, and with it the error. The second read below
        // returns the same transparent black without trying, or logging, again.
        EXPECT_EQ(texture->getPixel(1, 1), Color4B(0, 0, 0, 0));
        EXPECT_TRUE(logged(c.name));
        LogCapture::instance().clear();
        EXPECT_EQ(texture->getPixel(2, 2), Color4B(0, 0, 0, 0));
        EXPECT_FALSE(logged(c.name));
    }
    EXPECT_TRUE(files()->missingAssets().empty()) << "a corrupt file is not a missing one";
}

TEST_F(SpriteTest, AnUndecodablePictureKeepsItsHeaderSizeButCostsNoPixelMemory) {
    // 33 bytes that claim 4096 x 4096: drawn, read and saved, they must not cost 64 MB.
    const std::string good = writePng("good.png", 4, 4, Color4B(1, 1, 1, 255));
    // Keeps just the signature and the header chunk, with no pixel data after them.
    std::string header = good.substr(0, 33);
    // Width and height are four bytes each, highest byte first, at offsets 16 and 20. A 0x10 in
    // the third byte means 16 * 256 = 4096.
    header[16] = 0, header[17] = 0, header[18] = 0x10, header[19] = 0;  // width 4096
    header[20] = 0, header[21] = 0, header[22] = 0x10, header[23] = 0;  // height 4096
    writeFile("claims-huge.png", header);

    Layer* layer = runLayerScene();
    Sprite* sprite = Sprite::create("claims-huge.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4096, 4096)) << "layout and touches keep the header's size";
    // Centred here, the picture spans x from -1536 to 2560 and y from -1664 to 2432. It therefore
    // lies over the sampled pixel, and the background colour there means it was drawn as
    // transparent, not that it missed the spot.
    sprite->setPosition(Vec2(512, 384));
    layer->addChild(sprite);
    SoftwareRenderer renderer(64, 64);
    renderer.renderScene(director()->getRunningScene(), Color4B(0, 0, 255, 255));
    EXPECT_EQ(renderer.pixelAt(10, 10), Color4B(0, 0, 255, 255)) << "drawn as transparent";
    EXPECT_TRUE(logged("claims-huge.png"));

    Texture2D* texture = sprite->getTexture();
    EXPECT_TRUE(texture->isBlank());
    EXPECT_EQ(texture->getPixel(100, 100), Color4B(0, 0, 0, 0));
    cache()->releaseUnusedPixels();
    // The far corner is read after a release to show that coordinates are still accepted over the
    // full claimed size, and that such a read does not bring a full-size buffer into being.
    EXPECT_EQ(texture->getPixel(4095, 4095), Color4B(0, 0, 0, 0));
    EXPECT_LT(texture->pixelMemory(), std::size_t{4096}) << "a small fixed cost, not the header's size";

    LogCapture::instance().clear();
    // The failure is remembered even across the pixel release above, so drawing again neither
    // decodes nor logs.
    renderer.renderScene(director()->getRunningScene());
    EXPECT_FALSE(logged("claims-huge.png")) << "not decoded again";
}

TEST_F(SpriteTest, PicturesDecodeOnFirstReadAndGoAgainWhenTheirSceneIsGone) {
    writePng("lazy.png", 6, 3, Color4B(0, 0, 255, 255));
    Texture2D* texture = cache()->addImage("lazy.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(6, 3));
    // Loading reads only the size. The first getPixel below is what decodes.
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_EQ(texture->getPixel(5, 2), Color4B(0, 0, 255, 255));
    EXPECT_TRUE(texture->hasPixels());

    // Only the cache holds it: a scene change frees the pixels, a later read brings them back.
    cache()->releaseUnusedPixels();
    // Only the pixels go; the cache still holds the texture itself, so the pointer stays valid and
    // the next read decodes the file anew.
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_EQ(texture->getPixel(0, 0), Color4B(0, 0, 255, 255));

    // A texture someone drew into keeps what was drawn.
    texture->fill(Color4B(255, 0, 0, 255));
    cache()->releaseUnusedPixels();
    EXPECT_TRUE(texture->hasPixels());
    EXPECT_EQ(texture->getPixel(0, 0), Color4B(255, 0, 0, 255));

    // A texture a live sprite holds keeps its pixels too.
    writePng("held.png", 2, 2, Color4B(0, 255, 0, 255));
    Sprite* sprite = Sprite::create("held.png");
    // This reference keeps the sprite, and through it the texture, in use during the release. The
    // call at the end of the test balances it.
    sprite->retain();
    // Forces the decode; without it there would be no pixels whose survival could be checked.
    sprite->getTexture()->getPixels();
    cache()->releaseUnusedPixels();
    EXPECT_TRUE(sprite->getTexture()->hasPixels());
    sprite->release();
}

TEST_F(SpriteTest, PicturesOverThePixelLimitAreRefusedBeforeDecoding) {
    // One-bit pixels deflate to almost nothing: a small file may promise a huge picture.
    const struct {
        const char* name;
        int w, h;
        bool accepted;
    } cases[] = {
        {"wide.png", 4096, 4, true},
        {"square.png", 4096, 4096, true},
        {"over.png", 4097, 4096, false},
        {"huge.png", 16384, 16384, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is inclusive: 4096 x 4096 passes and one more column does not. These cases do
        // not tell a limit on each side from a limit on the area.
        EXPECT_EQ(Image::isAcceptedSize(c.w, c.h), c.accepted);
    }
    std::string bytes = writePng("big.png", 8, 8, Color4B(1, 2, 3, 255));
    // The same file with a header promising 16384 x 16384.
    for (int i : {16, 20}) {
        // Offsets 16 and 20 are the width and the height, highest byte first, so 0x40 in the third
        // byte gives 64 * 256 = 16384.
        bytes[i] = 0;
        bytes[i + 1] = 0;
        bytes[i + 2] = 0x40;
        bytes[i + 3] = 0;
    }
    writeFile("big-header.png", bytes);
    LogCapture::instance().clear();
    EXPECT_EQ(cache()->addImage("big-header.png"), nullptr);
    EXPECT_TRUE(logged("big-header.png"));
    Image image;
    // Decoding straight from memory must refuse the size as well, since this path does not pass
    // through the cache. The image is left empty.
    EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), "x"));
    EXPECT_TRUE(image.isEmpty());
}

TEST_F(SpriteTest, CachePurgeKeepsTexturesOfLiveSprites) {
    writePng("kept.png", 8, 8, Color4B(0, 0, 255, 255));
    writePng("dropped.png", 8, 8, Color4B(0, 255, 0, 255));
    Sprite* sprite = Sprite::create("kept.png");
    // Sprites from create belong to the release pool, so without this reference the drain below
    // would destroy the sprite and leave kept.png unused.
    sprite->retain();
    cache()->addImage("dropped.png");
    ReleasePool::current().drain();
    ASSERT_EQ(cache()->getTextureCount(), 2u);

    // Unused means that nothing but the cache holds the texture: dropped.png was loaded without a
    // sprite, so it alone goes.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_NE(cache()->getTextureForKey("kept.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("dropped.png"), nullptr);

    // The share screenshot empties the cache completely; the sprite still draws.
    Texture2D* texture = sprite->getTexture();
    // This removes textures in use too. The sprite's own reference keeps its texture alive, so
    // only the lookup by name is lost.
    cache()->removeAllTextures();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(sprite->getTexture(), texture);
    sprite->setPosition(4, 4);
    SoftwareRenderer renderer(8, 8);
    renderer.renderNode(sprite);
    EXPECT_EQ(renderer.pixelAt(4, 4), Color4B(0, 0, 255, 255));
    // Comparing addresses is sound because the sprite still holds the old texture, so the new one
    // cannot have been given the same memory.
    EXPECT_NE(cache()->addImage("kept.png"), texture) << "a new request loads the file again";
    sprite->release();
}

TEST_F(SpriteTest, TexturesAndFramesMadeInMemory) {
    Texture2D* texture = Texture2D::createFilled(16, 8, Color4B(9, 9, 9, 255));
    Sprite* whole = Sprite::createWithTexture(texture);
    EXPECT_EQ(whole->getContentSize(), Size(16, 8));
    Sprite* part = Sprite::createWithTexture(texture, Rect(0, 0, 4, 2));
    EXPECT_EQ(part->getContentSize(), Size(4, 2));
    EXPECT_EQ(part->getTexture(), texture);
    // A null texture or frame gives no sprite at all, unlike a missing file, which gives a
    // placeholder.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);

    // A sprite on the texture of a placeholder is a placeholder-sized sprite too.
    Sprite* missing = Sprite::create("gone.png");
    Sprite* copy = Sprite::createWithTexture(missing->getTexture());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentSize(), Size(64, 64));

    // A frame carries the texture together with the rectangle, so a sprite made from it shows the
    // same 4 x 2 part and not the whole 16 x 8 picture.
    SpriteFrame* frame = part->getSpriteFrame();
    EXPECT_TRUE(part->isFrameDisplayed(frame));
    Sprite* fromFrame = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(fromFrame->getTextureRect(), Rect(0, 0, 4, 2));
}

TEST_F(SpriteTest, FlipsLeaveTheBoundingBoxAlone) {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::createFilled(30, 10, Color4B::WHITE));
    sprite->setPosition(100, 50);
    // The anchor is the centre, so the 30 x 10 sprite at (100, 50) starts at 100 - 15 = 85 and 50
    // - 5 = 45. Flipping mirrors the picture inside that box and must not move or resize it.
    Rect before = sprite->getBoundingBox();
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_EQ(sprite->getBoundingBox(), before);
    EXPECT_EQ(before, Rect(85, 45, 30, 10));
}

TEST_F(SpriteTest, AnimateShowsEachFrameAndKeepsTheLast) {
    writePng("f1.png", 10, 10, Color4B(255, 0, 0, 255));
    writePng("f2.png", 20, 20, Color4B(0, 255, 0, 255));
    writePng("f3.png", 30, 30, Color4B(0, 0, 255, 255));
    writePng("start.png", 5, 5, Color4B::WHITE);
    Layer* layer = runLayerScene();
    Sprite* sprite = Sprite::create("start.png");
    layer->addChild(sprite);

    Animation* animation = Animation::create();
    // Each file has its own size, so the content size as well as the name tells which frame is
    // showing.
    for (const char* file : {"f1.png", "f2.png", "f3.png"}) animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(0.1f);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    Animate* animate = Animate::create(animation);
    // Three frames of one 0.1 s unit each.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite->runAction(animate);

    // The checks fall in the middle of a frame, at 0.05 s and 0.15 s, so a small timing slip
    // cannot change the result. The third, at 0.35 s, comes after the end.
    frames(3);  // 0.05 s
    EXPECT_EQ(sprite->getFileName(), "f1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    frames(6);
    EXPECT_EQ(sprite->getFileName(), "f2.png");
    frames(12);
    EXPECT_EQ(sprite->getFileName(), "f3.png");
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30)) << "the new picture's size";
    // The finished action has been removed, so f3.png stays because nothing puts the old picture
    // back, not because the action is still holding it.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    frames(10);
    EXPECT_EQ(sprite->getFileName(), "f3.png");
}

TEST_F(SpriteTest, AnimateCanRestoreTheOriginalFrame) {
    writePng("a.png", 10, 10, Color4B(255, 0, 0, 255));
    writePng("start.png", 5, 5, Color4B::WHITE);
    Layer* layer = runLayerScene();
    Sprite* sprite = Sprite::create("start.png");
    layer->addChild(sprite);

    Animation* animation = Animation::createWithSpriteFrames({SpriteFrame::create("a.png")}, 0.1f);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    // At 0.05 s the single 0.1 s frame is still showing. Ten more steps go past its end, and the
    // picture from before the action returns with its own size.
    frames(3);
    EXPECT_EQ(sprite->getFileName(), "a.png");
    frames(10);
    EXPECT_EQ(sprite->getFileName(), "start.png");
    EXPECT_EQ(sprite->getContentSize(), Size(5, 5));
}

TEST_F(SpriteTest, OneFrameOfAMissingPictureStillCountsAndReports) {
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFile("lost.png");
    animation->setDelayPerUnit(0.1f);
    // ASSERT here, because the next line indexes the first frame.
    ASSERT_EQ(animation->getFrames().size(), 1u);
    EXPECT_TRUE(animation->getFrames()[0]->isPlaceholder());
    EXPECT_TRUE(logged("missing asset: lost.png"));

    Sprite* sprite = Sprite::createWithTexture(Texture2D::createFilled(3, 3, Color4B::WHITE));
    Animate* animate = Animate::create(animation);
    // The action is driven by hand, with no scene running: start, a zero step, then 0.2 s, twice
    // the length of its only frame.
    animate->startWithTarget(sprite);
    animate->step(0);
    animate->step(0.2f);
    EXPECT_TRUE(animate->isDone());
    EXPECT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getContentSize(), Size(64, 64));

    // An empty animation or a target that is not a sprite changes nothing.
    Animate* empty = Animate::create(Animation::create());
    // With no frames there is no duration, so the action is done after a zero step and the sprite
    // keeps what it shows.
    empty->startWithTarget(sprite);
    empty->step(0);
    EXPECT_TRUE(empty->isDone());
    Node* plain = Node::create();
    Animate* onNode = Animate::create(animation);
    // A plain node has no picture to change, so the action must run on it without touching its
    // size.
    onNode->startWithTarget(plain);
    onNode->step(1);
    EXPECT_EQ(plain->getContentSize(), Size(0, 0));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
}  // namespace engine::picturetest
