/*
 * Holds the box and matrix arithmetic too long for the header. Boxes are found from minimum and
 * maximum coordinates, and inverse falls back to a fixed far point whenever the result would not
 * be finite.
 */
#include "base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since a rotation or a negative scale can make a different one
    // the extreme on each side.
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: moving by 5 and then scaling by 2 gives tx = 5 x 2 = 10, while the reverse order
// gives 5.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c,
            c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

bool AffineTransform::isInvertible() const {
    const float det = a * d - b * c;
    // A tiny determinant can be non-zero and still have a reciprocal that overflows to infinity,
    // hence the separate test.
    return det != 0 && std::isfinite(det) && std::isfinite(1.0f / det) && std::isfinite(tx) && std::isfinite(ty);
}

AffineTransform AffineTransform::inverse() const {
    if (!isInvertible()) return {0, 0, 0, 0, UNREACHABLE, UNREACHABLE};
    const float inv = 1.0f / (a * d - b * c);
    AffineTransform out{inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
    // A nearly singular transform can overflow in the products: treat it as singular.
    for (float v : {out.a, out.b, out.c, out.d, out.tx, out.ty})
        if (!std::isfinite(v)) return {0, 0, 0, 0, UNREACHABLE, UNREACHABLE};
    return out;
}

}  // namespace engine
