/*
 * Turns a bone's local translation, rotation, scale and shear into a 2x2 basis and an origin in
 * skeleton space. Setters change only the local values, and the getters and localToWorld read
 * whatever updateWorldTransform last computed, so a change shows up after the next update. A child
 * reads its parent's stored result, which means the parent has to be updated first.
 */
#include "skeleton/Bone.h"

#include <cmath>

namespace engine {

namespace {
constexpr double kRadians = 3.14159265358979323846 / 180.0;
constexpr double kDegrees = 180.0 / 3.14159265358979323846;
}  // namespace

Bone::Bone(const BoneData& data, const Bone* parent) : data_(&data), parent_(parent) {
    setToSetupPose();
}

void Bone::setToSetupPose() {
    x_ = data_->x;
    y_ = data_->y;
    rotation_ = data_->rotation;
    scaleX_ = data_->scaleX;
    scaleY_ = data_->scaleY;
    shearX_ = data_->shearX;
    shearY_ = data_->shearY;
}

void Bone::updateWorldTransform() {
    // Local basis: the x axis turned by rotation + shearX, the y axis by rotation + 90 + shearY.
    const double rx = (double(rotation_) + shearX_) * kRadians;
    // With rotation 90, unit scale and no shear, the x axis becomes (0, 1) and the y axis (-1, 0).
    const double ry = (double(rotation_) + 90.0 + shearY_) * kRadians;
    const double la = std::cos(rx) * scaleX_, lc = std::sin(rx) * scaleX_;
    const double lb = std::cos(ry) * scaleY_, ld = std::sin(ry) * scaleY_;

    if (!parent_) {
        a_ = float(la), b_ = float(lb), c_ = float(lc), d_ = float(ld);
        worldX_ = x_, worldY_ = y_;
        return;
    }

    // These are copies for the switch to edit. The origin is placed with the parent's full basis
    // first, so the inherit mode alters the axes but not where the bone sits.
    double pa = parent_->a_, pb = parent_->b_, pc = parent_->c_, pd = parent_->d_;
    worldX_ = float(pa * x_ + pb * y_ + parent_->worldX_);
    worldY_ = float(pc * x_ + pd * y_ + parent_->worldY_);

    switch (data_->inherit) {
        case BoneInherit::Normal:
            break;
        case BoneInherit::OnlyTranslation:
            pa = 1, pb = 0, pc = 0, pd = 1;
            break;
        case BoneInherit::NoRotationOrReflection: {
            // Keep the parent's axis lengths, drop its turn and mirror.
            const double sx = std::hypot(pa, pc), sy = std::hypot(pb, pd);
            pa = sx, pb = 0, pc = 0, pd = sy;
            break;
        }
        case BoneInherit::NoScale:
        case BoneInherit::NoScaleOrReflection: {
            // Keep the parent's turn, drop its axis lengths (and its mirror when asked).
            const double sx = std::hypot(pa, pc), sy = std::hypot(pb, pd);
            // An axis of almost no length has no direction to keep and is left alone, which avoids
            // dividing by zero.
            if (sx > 1e-9) pa /= sx, pc /= sx;
            if (sy > 1e-9) pb /= sy, pd /= sy;
            if (data_->inherit == BoneInherit::NoScaleOrReflection && pa * pd - pb * pc < 0) pb = -pb, pd = -pd;
            break;
        }
    }
    a_ = float(pa * la + pb * lc);
    b_ = float(pa * lb + pb * ld);
    c_ = float(pc * la + pd * lc);
    d_ = float(pc * lb + pd * ld);
}

float Bone::getWorldScaleX() const { return float(std::hypot(double(a_), double(c_))); }

float Bone::getWorldScaleY() const {
    const float length = float(std::hypot(double(b_), double(d_)));
    // A negative determinant means a mirrored basis; the sign is put on y, so getWorldScaleX is
    // never negative.
    return double(a_) * d_ - double(b_) * c_ < 0 ? -length : length;
}

float Bone::getWorldRotationX() const { return float(std::atan2(double(c_), double(a_)) * kDegrees); }

Vec2 Bone::localToWorld(Vec2 local) const {
    return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_};
}

}  // namespace engine
