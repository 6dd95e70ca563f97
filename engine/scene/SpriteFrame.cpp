/*
 * Builds the immutable-after-init pairing of a texture and a rectangle that sprites display. The
 * factories differ in where the texture comes from and whether the placeholder mark is set, and
 * they all pass through init, which refuses a null texture.
 */
#include "scene/SpriteFrame.h"

#include "render/TextureCache.h"
#include "scene/Sprite.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return createPlaceholder(file);
    return createAutoreleased<SpriteFrame>(texture, Rect(Vec2::ZERO, texture->getContentSize()), file, false);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, const std::string& fileName) {
    return createAutoreleased<SpriteFrame>(texture, rect, fileName, false);
}

// Keeps the name of the picture that failed, so a sprite showing this frame still reports which
// file was wanted.
SpriteFrame* SpriteFrame::createPlaceholder(const std::string& fileName) {
    Texture2D* texture = Sprite::createPlaceholderTexture();
    return createAutoreleased<SpriteFrame>(texture, Rect(Vec2::ZERO, texture->getContentSize()), fileName, true);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, const std::string& fileName, bool placeholder) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    fileName_ = fileName;
    placeholder_ = placeholder;
    return true;
}

}  // namespace engine
