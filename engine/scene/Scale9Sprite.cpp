#include "scene/Scale9Sprite.h"

#include <algorithm>

#include "render/Renderer.h"

namespace engine {

namespace {

// Source and destination widths of the three parts of one axis; the caps shrink in proportion
// when the drawn length is shorter than both caps together.
void splitAxis(float source, float capLow, float capHigh, float drawn, float src[3], float dst[3]) {
    capLow = std::clamp(capLow, 0.0f, source);
    capHigh = std::clamp(capHigh, 0.0f, source - capLow);
    src[0] = capLow;
    src[1] = source - capLow - capHigh;
    src[2] = capHigh;
    const float caps = capLow + capHigh;
    if (drawn < caps && caps > 0) {
        dst[0] = drawn * capLow / caps;
        dst[1] = 0;
        dst[2] = drawn * capHigh / caps;
    } else {
        dst[0] = capLow;
        dst[1] = drawn - caps;
        dst[2] = capHigh;
    }
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect::ZERO); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return createAutoreleasedWith<Scale9Sprite>([&](Scale9Sprite& sprite) {
        sprite.initWithFile(file);  // a missing picture leaves the placeholder, as for any sprite
        sprite.setCapInsets(capInsets);
        return true;
    });
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* texture = getTexture();
    if (!texture || isPlaceholder()) return;
    const Rect& tex = getTextureRect();
    const Size size = getContentSize();
    if (!(tex.size.width > 0) || !(tex.size.height > 0)) return;

    Rect caps = capInsets_;
    if (!(caps.size.width > 0) || !(caps.size.height > 0))
        caps = Rect(tex.size.width / 3, tex.size.height / 3, tex.size.width / 3, tex.size.height / 3);
    // Columns left to right; rows bottom to top in node space, which is the bottom of the picture first.
    float srcW[3], dstW[3], srcH[3], dstH[3];
    splitAxis(tex.size.width, caps.getMinX(), tex.size.width - caps.getMaxX(), size.width, srcW, dstW);
    splitAxis(tex.size.height, tex.size.height - caps.getMaxY(), caps.getMinY(), size.height, srcH, dstH);

    const Color4B tint(getColor(), getOpacity());
    float dy = 0, sy = tex.getMaxY();
    for (int row = 0; row < 3; ++row) {
        sy -= srcH[row];
        float dx = 0, sx = tex.getMinX();
        for (int col = 0; col < 3; ++col) {
            if (dstW[col] > 0 && dstH[row] > 0 && srcW[col] > 0 && srcH[row] > 0)
                renderer.drawTexture(texture, Rect(sx, sy, srcW[col], srcH[row]), Size(dstW[col], dstH[row]),
                                     AffineTransform::translation(dx, dy).concat(nodeToWorld), tint, getBlendFunc(),
                                     false, false);
            dx += dstW[col];
            sx += srcW[col];
        }
        dy += dstH[row];
    }
}

}  // namespace engine
