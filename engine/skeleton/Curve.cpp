#include "skeleton/Curve.h"

#include <algorithm>

namespace engine {

namespace {
// One coordinate of the cubic Bezier through 0, p1, p2, 1 at parameter t.
double bezierAt(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
}  // namespace

Curve Curve::stepped() {
    Curve curve;
    curve.kind_ = Kind::Stepped;
    return curve;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
    Curve curve;
    curve.kind_ = Kind::Bezier;
    // Clamping keeps x(t) monotonic, so every time fraction has exactly one parameter.
    curve.cx1_ = std::clamp(double(cx1), 0.0, 1.0);
    curve.cy1_ = cy1;
    curve.cx2_ = std::clamp(double(cx2), 0.0, 1.0);
    curve.cy2_ = cy2;
    return curve;
}

double Curve::apply(double x) const {
    x = std::clamp(x, 0.0, 1.0);
    switch (kind_) {
        case Kind::Linear:
            return x;
        case Kind::Stepped:
            return 0;
        case Kind::Bezier:
            break;
    }
    // Bisection on the parameter: deterministic and plenty precise for animation.
    double lo = 0, hi = 1;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        if (bezierAt(mid, cx1_, cx2_) < x)
            lo = mid;
        else
            hi = mid;
    }
    return bezierAt((lo + hi) / 2, cy1_, cy2_);
}

}  // namespace engine
