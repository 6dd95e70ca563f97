#pragma once
#include <string>

#include "scene/Sprite.h"

namespace engine {

/// A sprite that stretches to any size while keeping its corners: the picture is cut into
/// nine parts by the cap insets, the corners keep their size, the edges and centre stretch.
class Scale9Sprite : public Sprite {
public:
    /// An empty nine-part sprite.
    static Scale9Sprite* create();
    /// A nine-part sprite of the picture `file` (placeholder rules of Sprite); the insets default
    /// to the middle third of each side.
    static Scale9Sprite* create(const std::string& file);
    /// As above, with the centre part `capInsets` (texture pixels within the picture, origin top left).
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);

    /// Stretches the sprite to `size` (its content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    /// The size the sprite is drawn at.
    Size getPreferredSize() const { return getContentSize(); }
    /// The centre part of the picture; an empty rectangle means the middle third of each side.
    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    /// The centre part as set.
    const Rect& getCapInsets() const { return capInsets_; }
    /// The size of the picture itself.
    Size getOriginalSize() const { return getTextureRect().size; }

    /// Draws the nine parts into the content size.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Rect capInsets_;
};

/// The name under which the game's UI code knows the class.
namespace ui {
using engine::Scale9Sprite;
}  // namespace ui

}  // namespace engine
