/*
 * Draws node trees into an RGBA pixel canvas on the CPU. A visit queues nodes through submit;
 * flush sorts them by global z and calls their draw, which comes back into drawTexture or
 * fillRect. Both work backwards: for each canvas row they map pixel centres into node space with
 * the inverse transform, find the run of pixels inside the rectangle and blend only those. World y
 * grows upwards while the canvas stores its top row first, so row numbers are flipped on access.
 */
#include "render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Log.h"
#include "io/Image.h"
#include "runtime/Director.h"
#include "scene/Node.h"

namespace engine {

namespace {

// One GL blend factor for channel `c` (3 is alpha), in 0..255.
inline int blendFactor(unsigned factor, int c, const int* s, const std::uint8_t* d) {
    switch (factor) {
        case GL_ZERO: return 0;
        case GL_ONE: return 255;
        case GL_SRC_COLOR: return s[c];
        case GL_ONE_MINUS_SRC_COLOR: return 255 - s[c];
        case GL_SRC_ALPHA: return s[3];
        case GL_ONE_MINUS_SRC_ALPHA: return 255 - s[3];
        case GL_DST_ALPHA: return d[3];
        case GL_ONE_MINUS_DST_ALPHA: return 255 - d[3];
        case GL_DST_COLOR: return d[c];
        case GL_ONE_MINUS_DST_COLOR: return 255 - d[c];
        default: return 255;  // unknown factors act as GL_ONE
    }
}

// dst = src * srcFactor + dst * dstFactor, per channel, saturated like a fixed-point framebuffer.
void blendGeneric(std::uint8_t* d, const int* s, BlendFunc blend) {
    int out[4];
    for (int c = 0; c < 4; ++c) {
        // Adding 127 before the division rounds to nearest. Adding 200 to 100 with both factors
        // GL_ONE gives 300, which the clamp below cuts to 255.
        int v = (s[c] * blendFactor(blend.src, c, s, d) + d[c] * blendFactor(blend.dst, c, s, d) + 127) / 255;
        out[c] = std::clamp(v, 0, 255);
    }
    for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(out[c]);
}

// Over and Erase have their own short formulas in blendPixel; every other factor pair goes through
// blendGeneric.
enum class BlendKind { Over, Erase, Generic };

// Runs once per draw call, so the choice of formula is settled before the pixel loops, which are
// compiled separately for each kind.
BlendKind classify(BlendFunc blend) {
    if (blend.src == GL_ONE && blend.dst == GL_ONE_MINUS_SRC_ALPHA) return BlendKind::Over;
    if (blend.src == GL_ZERO && blend.dst == GL_ONE_MINUS_SRC_ALPHA) return BlendKind::Erase;
    return BlendKind::Generic;
}

// Whether a fully transparent black source leaves the destination as it is.
bool transparentIsNoOp(BlendFunc blend) {
    // A source of all zeros adds nothing whatever its factor is, and each of these destination
    // factors is then 255, which returns the old value exactly.
    return blend.dst == GL_ONE || blend.dst == GL_ONE_MINUS_SRC_ALPHA || blend.dst == GL_ONE_MINUS_SRC_COLOR;
}

template <BlendKind K>
inline void blendPixel(std::uint8_t* d, const int* s, BlendFunc blend, bool skipTransparent) {
    if (skipTransparent && (s[0] | s[1] | s[2] | s[3]) == 0) return;
    if constexpr (K == BlendKind::Over) {
        // A shortcut with the same result as the formula below, where an opaque source would leave
        // a weight of 0 for the old pixel.
        if (s[3] == 255) {
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(s[c]);
        } else {
            int keep = 255 - s[3];
            // Source 128 with alpha 128 over 255 gives 128 + (255 * 127 + 127) / 255 = 255. The
            // minimum matters when a colour channel is larger than its alpha, since the sum can
            // then pass 255.
            for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(std::min(255, s[c] + (d[c] * keep + 127) / 255));
        }
    } else if constexpr (K == BlendKind::Erase) {
        int keep = 255 - s[3];
        // Colour and alpha shrink by the same share: 200 under a source alpha of 128 becomes 100.
        // The source colour plays no part.
        for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>((d[c] * keep + 127) / 255);
    } else {
        blendGeneric(d, s, blend);
    }
}

// Clamps before converting, so huge or odd coordinates never overflow an int.
inline int clampToInt(double value, int lo, int hi) {
    if (!(value >= lo)) return lo;  // NaN lands here too
    if (value >= hi) return hi;
    return static_cast<int>(value);
}

// The pixels k = 0..n-1 of a canvas row whose centres map inside `r` of node space, where the
// centre of pixel k maps to (u0 + du k, v0 + dv k). Both coordinates are monotonic in k, so the
// pixels inside form one run: estimate its ends, then settle them with the exact test.
struct Span {
    int first, last;  // inclusive; empty when first > last
};

Span insideSpan(float u0, float du, float v0, float dv, int n, const Rect& r) {
    auto inside = [&](int k) {
        // This is the same float expression that QuadDraw::row evaluates, so the test and the
        // drawing agree on each pixel. Change both together.
        float u = u0 + du * static_cast<float>(k), v = v0 + dv * static_cast<float>(k);
        // The minimum edges belong to the rectangle and the maximum edges do not, so two
        // rectangles sharing an edge in one node space don't both claim a centre lying on it.
        return u >= r.getMinX() && u < r.getMaxX() && v >= r.getMinY() && v < r.getMaxY();
    };
    double lo = 0, hi = n - 1;
    auto clip = [&](float p0, float dp, float minP, float maxP) {
        // The coordinate is constant along the row, so the row passes or fails as a whole and
        // there is nothing to divide by. The pair 1, 0 marks it empty, and it stays empty because
        // further clipping only raises lo and lowers hi.
        if (dp == 0) {
            if (!(p0 >= minP && p0 < maxP)) lo = 1, hi = 0;
            return;
        }
        // Solves for the k at which each edge is crossed; a negative step meets the maximum edge
        // first, hence the swap. From -1.5 in steps of 0.5, the range 0 to 4 gives k = 3 and k =
        // 11.
        double a = (static_cast<double>(minP) - p0) / dp, b = (static_cast<double>(maxP) - p0) / dp;
        if (a > b) std::swap(a, b);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
    };
    clip(u0, du, r.getMinX(), r.getMaxX());
    clip(v0, dv, r.getMinY(), r.getMaxY());
    if (!(lo <= hi)) return {1, 0};
    // Starts one pixel wider on both sides, because the estimate and the float test may round
    // differently, then shrinks to pixels that pass. The estimate 3 to 11 starts as 2 to 12 and
    // settles at 3 to 10, since k = 11 lands on the excluded edge 4.
    Span span{std::max(0, static_cast<int>(std::floor(lo)) - 1), std::min(n - 1, static_cast<int>(std::ceil(hi)) + 1)};
    while (span.first <= span.last && !inside(span.first)) ++span.first;
    while (span.last >= span.first && !inside(span.last)) --span.last;
    return span;
}

// Everything one textured quad needs per pixel.
struct QuadDraw {
    // Borrowed from the texture, so the struct must not outlive the draw call that fills it.
    const std::uint8_t* texels;
    int texW;
    int tx0, ty0, tx1, ty1;  // reachable texels
    // su and sv are texels per node unit. The vertical start is the source's maximum y because
    // node y = 0 is the bottom of the picture.
    float srcMinX, srcMaxY, su, sv;
    float quadW, quadH;
    bool flipX, flipY;
    int mr, mg, mb, ma;  // tint times alpha, and alpha
    BlendFunc blend;
    bool skipTransparent;

    // `out` points at the pixel for k = 0, the left column of the pixel box, not at the start of
    // the canvas row. The template parameters remove the blend and tint choices from the loop.
    template <BlendKind K, bool Tinted>
    void row(std::uint8_t* out, float u0, float du, float v0, float dv, Span span) const {
        for (int k = span.first; k <= span.last; ++k) {
            if constexpr (K == BlendKind::Erase) {
                // Erasing what is already clear changes nothing: brushes sweep the same pixels
                // over and over, so this spares most of a wipe's work.
                std::uint32_t dst;
                // Copies the four bytes into an integer to test them at once without reading
                // through a misaligned or wrongly typed pointer.
                std::memcpy(&dst, out + static_cast<std::size_t>(k) * 4, 4);
                if (dst == 0) continue;
            }
            // Computed afresh from k instead of summed step by step, so rounding errors don't
            // build up along a wide row.
            float u = u0 + du * static_cast<float>(k), v = v0 + dv * static_cast<float>(k);
            // Mirroring happens within the quad, before scaling, so a flipped picture uses the
            // same source texels.
            float lu = flipX ? quadW - u : u;
            float lv = flipY ? quadH - v : v;
            // Node y grows upwards, texture rows downwards. Truncation equals flooring here: both
            // land on the same texel once clamped to the (non-negative) texel range.
            int ix = clampToInt(srcMinX + lu * su, tx0, tx1);
            // The clamp keeps edge pixels within the source rectangle: with a source of rows 0 to
            // 16, lv = 0 computes row 16, which becomes 15. Without it, texels beside a sprite in
            // a shared texture could show.
            int iy = clampToInt(srcMaxY - lv * sv, ty0, ty1);
            const std::uint8_t* t = texels + (static_cast<std::size_t>(iy) * texW + ix) * 4;
            int s[4];
            if constexpr (Tinted) {
                // The multiplier is tint times alpha, up to 255 * 255 = 65025, so one division
                // undoes both; half of it is added to round. Texel 200 with tint 255 and alpha 128
                // gives 100.
                s[0] = (t[0] * mr + 32512) / 65025;
                s[1] = (t[1] * mg + 32512) / 65025;
                s[2] = (t[2] * mb + 32512) / 65025;
                s[3] = (t[3] * ma + 127) / 255;
            } else {
                s[0] = t[0], s[1] = t[1], s[2] = t[2], s[3] = t[3];
            }
            blendPixel<K>(out + static_cast<std::size_t>(k) * 4, s, blend, skipTransparent);
        }
    }
};

template <BlendKind K>
void fillRow(std::uint8_t* out, const int* s, BlendFunc blend, bool skipTransparent, Span span) {
    for (int k = span.first; k <= span.last; ++k) blendPixel<K>(out + static_cast<std::size_t>(k) * 4, s, blend, skipTransparent);
}

// The canvas pixels whose centres can fall inside the transformed rectangle.
struct PixelBox {
    int x0, y0, x1, y1;  // world pixels, inclusive-exclusive
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

PixelBox pixelBox(const Rect& local, const AffineTransform& toWorld, int width, int height) {
    Rect box = toWorld.apply(local);
    PixelBox p;
    p.x0 = clampToInt(std::floor(box.getMinX()), 0, width);
    p.y0 = clampToInt(std::floor(box.getMinY()), 0, height);
    // The spare column and row do no harm, since insideSpan drops pixels whose centres lie
    // outside.
    p.x1 = clampToInt(std::ceil(box.getMaxX()) + 1.0, 0, width);
    p.y1 = clampToInt(std::ceil(box.getMaxY()) + 1.0, 0, height);
    // Infinite bounds would otherwise clamp to the whole canvas, so such a box is made empty.
    if (!std::isfinite(box.getMinX()) || !std::isfinite(box.getMaxX()) || !std::isfinite(box.getMinY()) ||
        !std::isfinite(box.getMaxY()))
        p.x0 = p.x1 = 0;
    return p;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height) {
    // Sizes below 1 are raised to 1, so the canvas has at least one pixel; it starts fully
    // transparent.
    canvas_ = Texture2D::createFilled(std::max(1, width), std::max(1, height), Color4B(0, 0, 0, 0));
    canvas_->setName("<canvas>");
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::submit(Node* node, const AffineTransform& nodeToWorld) {
    // The z order is read now, so changing it between submit and flush doesn't move the node.
    if (node) queue_.push_back({RefPtr<Node>(node), nodeToWorld, node->getGlobalZOrder()});
}

void SoftwareRenderer::flush() {
    // A draw may queue more nodes (a node drawing its own subtree): keep going until none is left.
    while (!queue_.empty()) {
        std::vector<Queued> batch;
        // Emptying the queue first lets a draw submit nodes without disturbing the loop below.
        // Those nodes form the next batch and are drawn after this whole batch, even with a lower
        // z.
        batch.swap(queue_);
        // Stability keeps nodes of equal z in the order submitted: A at 0, B at -1 and C at 0 draw
        // as B, A, C.
        std::stable_sort(batch.begin(), batch.end(),
                         [](const Queued& a, const Queued& b) { return a.globalZ < b.globalZ; });
        for (auto& item : batch) item.node->draw(*this, item.world);
    }
}

// Draws over what the canvas already holds, and the flush also draws nodes that were queued
// earlier by submit.
void SoftwareRenderer::renderNode(Node* node, const AffineTransform& parentToWorld) {
    if (!node) return;
    node->visit(*this, parentToWorld);
    flush();
}

void SoftwareRenderer::renderScene(Node* root, Color4B background) {
    clear(background);
    renderNode(root, AffineTransform::IDENTITY);
}

void SoftwareRenderer::clear(Color4B color) { canvas_->fill(color); }

// Takes y counted from the bottom: on a canvas 10 high, y = 0 reads stored row 9.
Color4B SoftwareRenderer::pixelAt(int x, int y) const { return canvas_->getPixel(x, getHeight() - 1 - y); }

void SoftwareRenderer::drawTexture(const Texture2D* texture, const Rect& source, const Size& quad,
                                   const AffineTransform& nodeToWorld, Color4B tint, BlendFunc blend, bool flipX,
                                   bool flipY) {
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    // The negated comparisons also reject NaN sizes. A transform without an inverse squashes the
    // quad to a line or point, and pixels could not be mapped back.
    if (!(quad.width > 0) || !(quad.height > 0) || !nodeToWorld.isInvertible()) return;
    if (!(source.size.width > 0) || !(source.size.height > 0)) return;
    // A picture that could not be decoded draws as its transparent texels would, without them.
    if (texture->isBlank()) return fillRect(Rect(0, 0, quad.width, quad.height), nodeToWorld, Color4B(0, 0, 0, 0), blend);
    const int width = getWidth(), height = getHeight();
    PixelBox box = pixelBox(Rect(0, 0, quad.width, quad.height), nodeToWorld, width, height);
    if (box.empty()) return;

    // Texels the source rectangle may reach, clamped to the texture.
    const int texW = texture->getPixelsWide(), texH = texture->getPixelsHigh();
    const int tx0 = clampToInt(std::floor(source.getMinX()), 0, texW - 1);
    const int ty0 = clampToInt(std::floor(source.getMinY()), 0, texH - 1);
    // The maximum edge is exclusive, so a source from 10.5 to 20 reaches texels 10 to 19. Using
    // tx0 as the lower limit keeps the range from being empty.
    const int tx1 = clampToInt(std::ceil(source.getMaxX()) - 1.0, tx0, texW - 1);
    const int ty1 = clampToInt(std::ceil(source.getMaxY()) - 1.0, ty0, texH - 1);

    const AffineTransform inv = nodeToWorld.inverse();
    QuadDraw q;
    q.texels = texture->getPixels();
    q.texW = texW;
    q.tx0 = tx0, q.ty0 = ty0, q.tx1 = tx1, q.ty1 = ty1;
    q.srcMinX = source.getMinX();
    q.srcMaxY = source.getMaxY();
    q.su = source.size.width / quad.width;
    q.sv = source.size.height / quad.height;
    q.quadW = quad.width;
    q.quadH = quad.height;
    q.flipX = flipX;
    q.flipY = flipY;
    q.mr = tint.r * tint.a, q.mg = tint.g * tint.a, q.mb = tint.b * tint.a, q.ma = tint.a;
    q.blend = blend;
    q.skipTransparent = transparentIsNoOp(blend);
    const BlendKind kind = classify(blend);
    // A plain white, opaque tint would leave the texels unchanged, so that case uses the loop
    // without multiplications.
    const bool tinted = tint != Color4B(255, 255, 255, 255);
    const Rect inside(0, 0, quad.width, quad.height);
    std::uint8_t* out = canvas_->getMutablePixels();

    for (int py = box.y0; py < box.y1; ++py) {
        // Samples at pixel centres, hence the half. One step to the right in the canvas moves the
        // node position by (inv.a, inv.b), so the start point and that step describe the whole
        // row.
        const float wx = box.x0 + 0.5f, wy = py + 0.5f;
        const float u0 = inv.a * wx + inv.c * wy + inv.tx;
        const float v0 = inv.b * wx + inv.d * wy + inv.ty;
        Span span = insideSpan(u0, inv.a, v0, inv.b, box.x1 - box.x0, inside);
        if (span.first > span.last) continue;
        // World row 0 is the last row in memory; the offset by box.x0 makes k = 0 the box's left
        // column.
        std::uint8_t* row = out + (static_cast<std::size_t>(height - 1 - py) * width + box.x0) * 4;
        switch (kind) {
            case BlendKind::Over:
                tinted ? q.row<BlendKind::Over, true>(row, u0, inv.a, v0, inv.b, span)
                       : q.row<BlendKind::Over, false>(row, u0, inv.a, v0, inv.b, span);
                break;
            case BlendKind::Erase:
                tinted ? q.row<BlendKind::Erase, true>(row, u0, inv.a, v0, inv.b, span)
                       : q.row<BlendKind::Erase, false>(row, u0, inv.a, v0, inv.b, span);
                break;
            case BlendKind::Generic:
                tinted ? q.row<BlendKind::Generic, true>(row, u0, inv.a, v0, inv.b, span)
                       : q.row<BlendKind::Generic, false>(row, u0, inv.a, v0, inv.b, span);
                break;
        }
    }
}

void SoftwareRenderer::fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color,
                                BlendFunc blend) {
    if (!(rect.size.width > 0) || !(rect.size.height > 0) || !nodeToWorld.isInvertible()) return;
    const int width = getWidth(), height = getHeight();
    PixelBox box = pixelBox(rect, nodeToWorld, width, height);
    if (box.empty()) return;
    const AffineTransform inv = nodeToWorld.inverse();
    // The colour is the same for the whole rectangle, so it is multiplied by its alpha once,
    // before the loops.
    const int s[4] = {premultiplyChannel(color.r, color.a), premultiplyChannel(color.g, color.a),
                      premultiplyChannel(color.b, color.a), color.a};
    const BlendKind kind = classify(blend);
    const bool skipTransparent = transparentIsNoOp(blend);
    std::uint8_t* out = canvas_->getMutablePixels();
    for (int py = box.y0; py < box.y1; ++py) {
        const float wx = box.x0 + 0.5f, wy = py + 0.5f;
        const float u0 = inv.a * wx + inv.c * wy + inv.tx;
        const float v0 = inv.b * wx + inv.d * wy + inv.ty;
        // The rectangle is tested where it lies in node space; unlike a textured quad it need not
        // start at the origin.
        Span span = insideSpan(u0, inv.a, v0, inv.b, box.x1 - box.x0, rect);
        if (span.first > span.last) continue;
        std::uint8_t* row = out + (static_cast<std::size_t>(height - 1 - py) * width + box.x0) * 4;
        switch (kind) {
            case BlendKind::Over: fillRow<BlendKind::Over>(row, s, blend, skipTransparent, span); break;
            case BlendKind::Erase: fillRow<BlendKind::Erase>(row, s, blend, skipTransparent, span); break;
            case BlendKind::Generic: fillRow<BlendKind::Generic>(row, s, blend, skipTransparent, span); break;
        }
    }
}

Image* SoftwareRenderer::toImage(bool flippedUpright) const {
    // The canvas already stores its top row first, so the flag is passed on negated.
    return imageFromTexture(*canvas_, !flippedUpright);
}

bool SoftwareRenderer::savePng(const std::string& path) const {
    Image* image = toImage(true);
    return image && image->saveToFile(path, true);
}

Image* renderToImage(Node* root, int width, int height) {
    // One missing dimension replaces both: a request for 300 by 0 uses the window size and ignores
    // the 300.
    if (width <= 0 || height <= 0) {
        Size win = Director::getInstance()->getWinSize();
        width = static_cast<int>(win.width);
        height = static_cast<int>(win.height);
    }
    SoftwareRenderer renderer(width, height);
    // A null root still gives an image, showing the background alone.
    renderer.renderScene(root);
    return renderer.toImage(true);
}

bool saveScenePng(Node* root, const std::string& path) {
    Image* image = renderToImage(root);
    return image && image->saveToFile(path, true);
}

}  // namespace engine
