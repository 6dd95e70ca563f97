/*
 * Draws a cut-out of a sprite's picture whose extent follows a percentage. The setters clamp their
 * input, getVisibleRect turns the percentage, midpoint and change rate into a rectangle in node
 * space, and draw maps that rectangle onto the sprite's texture. The sprite serves as a source:
 * its texture, colour, opacity, flips and blending are read at each draw, while its content size
 * is taken over in setSprite alone.
 */
#include "scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "render/Renderer.h"
#include "scene/Sprite.h"

namespace engine {

namespace {

// NaN needs its own test, since std::clamp would hand it back unchanged.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// The visible span of one axis, as fractions of the size: as long as the axis follows the
// percentage, centred on the midpoint and pushed back inside the picture.
void span(float midpoint, float rate, float alpha, float& lo, float& hi) {
    // A rate of 0 keeps the axis at full length, 1 makes it follow alpha. With midpoint 0, rate 1
    // and alpha 0.25 the span starts as -0.125 to 0.125 and is shifted to 0 to 0.25, keeping its
    // length.
    const float extent = (1 - rate) + rate * alpha;
    lo = midpoint - extent / 2;
    hi = midpoint + extent / 2;
    if (lo < 0) {
        hi -= lo;
        lo = 0;
    }
    if (hi > 1) {
        lo -= hi - 1;
        hi = 1;
    }
    lo = clamp01(lo);
    hi = clamp01(hi);
}

// Adding 127 rounds to the nearest value, and 255 leaves the other factor unchanged.
std::uint8_t mul8(unsigned a, unsigned b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleasedWith<ProgressTimer>([&](ProgressTimer& bar) { return bar.initWithSprite(sprite); });
}

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { rate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::isnan(percentage) ? 0.0f : std::clamp(percentage, 0.0f, 100.0f);
}

Rect ProgressTimer::getVisibleRect() const {
    const Size size = getContentSize();
    const float alpha = percentage_ / 100.0f;
    // Zero is handled apart because an axis with rate 0 keeps its full length: with both rates 0,
    // the picture would otherwise show whole at 0 percent.
    if (alpha <= 0) return Rect(midpoint_.x * size.width, midpoint_.y * size.height, 0, 0);
    float x0, x1, y0, y1;
    span(midpoint_.x, rate_.x, alpha, x0, x1);
    span(midpoint_.y, rate_.y, alpha, y0, y1);
    return Rect(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || !sprite_->getTexture() || sprite_->isPlaceholder()) return;
    const Size size = getContentSize();
    const Rect visible = getVisibleRect();
    // The negated comparisons also reject NaN, and they keep the divisions below from dividing by
    // zero.
    if (!(visible.size.width > 0) || !(visible.size.height > 0) || !(size.width > 0) || !(size.height > 0)) return;

    // The node-space part maps to the same fractions of the texture rectangle; texture rows run
    // downwards and a flip mirrors which part of the picture that is.
    const Rect& tex = sprite_->getTextureRect();
    float fx0 = visible.getMinX() / size.width, fx1 = visible.getMaxX() / size.width;
    float fy0 = visible.getMinY() / size.height, fy1 = visible.getMaxY() / size.height;
    // make_tuple copies both results before either variable is overwritten. A span of 0 to 0.25
    // becomes 0.75 to 1.
    if (sprite_->isFlippedX()) std::tie(fx0, fx1) = std::make_tuple(1 - fx1, 1 - fx0);
    if (sprite_->isFlippedY()) std::tie(fy0, fy1) = std::make_tuple(1 - fy1, 1 - fy0);
    const Rect source(tex.origin.x + fx0 * tex.size.width, tex.origin.y + (1 - fy1) * tex.size.height,
                      (fx1 - fx0) * tex.size.width, (fy1 - fy0) * tex.size.height);

    const Color3B a = getColor(), b = sprite_->getColor();
    const Color4B tint(mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b), mul8(getOpacity(), sprite_->getOpacity()));
    // The offset is applied in node space, before the node's own transform, so the cut-out scales
    // and turns with the node.
    const AffineTransform place =
        AffineTransform::translation(visible.origin.x, visible.origin.y).concat(nodeToWorld);
    renderer.drawTexture(sprite_->getTexture(), source, visible.size, place, tint, sprite_->getBlendFunc(),
                         sprite_->isFlippedX(), sprite_->isFlippedY());
}

}  // namespace engine
