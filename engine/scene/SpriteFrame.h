#pragma once
#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/RefPtr.h"
#include "render/Texture2D.h"

namespace engine {

/// A picture to show on a sprite: a texture, the rectangle of it (texture pixels, origin top left)
/// and the file name it came from. Frame animations step through these.
class SpriteFrame : public Ref {
public:
    /// The frame of the whole picture `file` through the texture cache. A missing or corrupt
    /// picture gives a transparent placeholder frame of the sprite placeholder size (the failure
    /// is reported by the cache), so an animation keeps its frame count.
    static SpriteFrame* create(const std::string& file);
    /// The frame `rect` of `texture`; null without a texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, const std::string& fileName = "");
    /// A transparent frame of the sprite placeholder size standing in for the picture `fileName`.
    static SpriteFrame* createPlaceholder(const std::string& fileName);

    /// Set-up used by the factories; false without a texture.
    bool init(Texture2D* texture, const Rect& rect, const std::string& fileName, bool placeholder);

    /// The texture shown.
    Texture2D* getTexture() const { return texture_.get(); }
    /// The rectangle of the texture shown.
    const Rect& getRect() const { return rect_; }
    /// The picture file the frame came from ("" when made from a texture).
    const std::string& getFileName() const { return fileName_; }
    /// Whether the frame stands in for a picture that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    std::string fileName_;
    bool placeholder_ = false;
};

}  // namespace engine
