#pragma once
#include <string>

#include "base/RefPtr.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

class SpriteFrame;

/// A node that shows a rectangle of a texture, anchored at its centre. A picture that cannot be
/// loaded leaves a transparent placeholder of PLACEHOLDER_SIZE points square, so layouts and hit
/// boxes still work; the game decides per site whether that means "no sprite".
class Sprite : public Node {
public:
    /// Width and height of the placeholder that stands in for a missing or corrupt picture.
    static constexpr int PLACEHOLDER_SIZE = 64;

    /// An empty sprite (no texture, no size).
    static Sprite* create();
    /// A sprite of the picture `file`; a missing or corrupt picture gives a placeholder sprite
    /// (never null), see isPlaceholder().
    static Sprite* create(const std::string& file);
    /// A sprite of the rectangle `rect` of the picture `file`; placeholder as above.
    static Sprite* create(const std::string& file, const Rect& rect);
    /// A sprite of the whole `texture`; null without a texture.
    static Sprite* createWithTexture(Texture2D* texture);
    /// A sprite of `rect` (texture pixels, origin top left) of `texture`; null without a texture.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    /// A sprite showing `frame`; null without a frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A new transparent texture of PLACEHOLDER_SIZE square (autoreleased).
    static Texture2D* createPlaceholderTexture();

    Sprite();
    /// Set-up of an empty sprite.
    bool init() override;
    /// Shows the picture `file`; false when it is missing or corrupt (the placeholder is set up).
    virtual bool initWithFile(const std::string& file);
    /// Shows `rect` of the picture `file`; false when it is missing or corrupt (placeholder).
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    /// Shows the whole `texture`; false without one.
    virtual bool initWithTexture(Texture2D* texture);
    /// Shows `rect` of `texture`; false without a texture. Subclasses with their own update use it.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    /// Shows `frame`; false without one.
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    /// Changes the picture by file name: the rectangle and content size become the new picture's
    /// (the placeholder's when it cannot be loaded).
    void setTexture(const std::string& file);
    /// Shows the whole of `texture`; the rectangle and content size follow it. Null empties the sprite.
    virtual void setTexture(Texture2D* texture);
    /// The texture shown (null for an empty sprite).
    Texture2D* getTexture() const { return texture_.get(); }
    /// Shows `rect` (texture pixels, origin top left) of the texture; the content size follows.
    virtual void setTextureRect(const Rect& rect);
    /// The rectangle of the texture shown.
    const Rect& getTextureRect() const { return rect_; }
    /// Shows `frame`: its texture, rectangle and file name; the content size follows (Animate uses it).
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// A new autoreleased frame of what the sprite shows now (null for an empty sprite).
    SpriteFrame* getSpriteFrame() const;
    /// Whether the sprite shows exactly `frame` (same texture and rectangle).
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    /// Mirrors the picture left to right; the bounding box does not change.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    /// Mirrors the picture top to bottom; the bounding box does not change.
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }
    /// How the picture combines with what lies below (normal alpha by default).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// Whether the sprite shows the placeholder of a picture that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }
    /// The picture file shown ("" when made from a texture or empty), for tree dumps.
    const std::string& getFileName() const { return fileName_; }

    /// Draws the texture rectangle tinted by the colour and opacity.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    /// Shows the picture `file` (or its placeholder); false when it could not be loaded.
    bool showFile(const std::string& file, const Rect* rect);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    std::string fileName_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool placeholder_ = false;
};

}  // namespace engine
