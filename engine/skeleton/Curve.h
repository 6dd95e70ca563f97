#pragma once

namespace engine {

/// How a key's value moves towards the next key's value.
class Curve {
public:
    enum class Kind { Linear, Stepped, Bezier };

    /// Straight interpolation (the default).
    static Curve linear() { return Curve(); }
    /// Holds the key's value until the next key.
    static Curve stepped();
    /// A cubic Bezier on the unit square from (0,0) to (1,1); the x controls are clamped to 0..1.
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    /// The kind of curve.
    Kind kind() const { return kind_; }
    /// The eased fraction for a time fraction `x` from 0 to 1.
    double apply(double x) const;

private:
    Kind kind_ = Kind::Linear;
    double cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
};

}  // namespace engine
