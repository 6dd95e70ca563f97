/*
 * Turns a picture file, a texture or a frame into the texture, rectangle and content size of a
 * scene node. The static factories hand a new node to an init method, and the init methods and
 * setters store texture, name and placeholder mark together before ending in setTextureRect, which
 * sizes the node. File loads go through showFile, which swaps in a placeholder on failure. draw
 * then reads the stored state and skips empty and placeholder sprites.
 */
#include "scene/Sprite.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/SpriteFrame.h"

namespace engine {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return createAutoreleasedWith<Sprite>([&](Sprite& sprite) {
        sprite.initWithFile(file);  // a failed load leaves the placeholder, which is what callers get
        return true;
    });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createAutoreleasedWith<Sprite>([&](Sprite& sprite) {
        sprite.initWithFile(file, rect);  // placeholder on a failed load, as above
        return true;
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createAutoreleasedWith<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createAutoreleasedWith<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createAutoreleasedWith<Sprite>([&](Sprite& sprite) { return sprite.initWithSpriteFrame(frame); });
}

Texture2D* Sprite::createPlaceholderTexture() {
    Texture2D* texture = Texture2D::createFilled(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, Color4B(0, 0, 0, 0));
    if (texture) texture->setName("<placeholder>");
    return texture;
}

Sprite::Sprite() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

// Takes the null path of setTexture, which leaves an empty name, no placeholder mark and a zero
// rectangle.
bool Sprite::init() {
    setTexture(static_cast<Texture2D*>(nullptr));
    return true;
}

bool Sprite::initWithFile(const std::string& file) { return showFile(file, nullptr); }

bool Sprite::initWithFile(const std::string& file, const Rect& rect) { return showFile(file, &rect); }

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    // The fields are written before setTextureRect because that method is virtual: an override
    // already sees the new texture.
    texture_ = texture;
    fileName_ = texture->getName();
    placeholder_ = false;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

// An empty name is reported here without asking the cache, then takes the same placeholder path as
// a failed load. fileName_ keeps the requested name either way.
bool Sprite::showFile(const std::string& file, const Rect* rect) {
    Texture2D* texture = nullptr;
    if (file.empty())
        assertReport(false, "Invalid filename for sprite");
    else
        texture = TextureCache::getInstance()->addImage(file);  // reports what is missing or corrupt
    bool loaded = texture != nullptr;
    if (!texture) texture = createPlaceholderTexture();
    texture_ = texture;
    fileName_ = file;
    placeholder_ = !loaded;
    // A requested rectangle only makes sense on the real picture. Asking for 32 x 32 at (10, 10)
    // of a missing file therefore gives the whole 64 x 64 placeholder.
    setTextureRect(rect && loaded ? *rect : Rect(Vec2::ZERO, texture->getContentSize()));
    return loaded;
}

void Sprite::setTexture(const std::string& file) { showFile(file, nullptr); }

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    fileName_ = texture ? texture->getName() : std::string();
    // Clearing the mark lets a sprite whose earlier load failed draw again.
    placeholder_ = false;
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    fileName_ = frame->getFileName();
    // Carrying the mark over keeps draw skipping a frame that stands in for a missing picture.
    placeholder_ = frame->isPlaceholder();
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!texture_) return nullptr;
    return createAutoreleased<SpriteFrame>(texture_.get(), rect_, fileName_, placeholder_);
}

// Compares contents, since getSpriteFrame builds a new object on each call and pointers would not
// match. File name and placeholder mark are ignored.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || placeholder_) return;
    renderer.drawTexture(texture_.get(), rect_, rect_.size, nodeToWorld, Color4B(getColor(), getOpacity()), blend_,
                         flippedX_, flippedY_);
}

}  // namespace engine
