#pragma once
#include <string>

#include "base/Geometry.h"
#include "skeleton/BoneData.h"

namespace engine {

/// A live bone: local values that animations write, and the world transform computed from them.
/// World values are relative to the skeleton's origin; x' = a x + b y + worldX, y' = c x + d y + worldY.
class Bone {
public:
    /// A bone in its set-up pose; `parent` must outlive it (null for a root).
    Bone(const BoneData& data, const Bone* parent);

    /// The set-up data.
    const BoneData& data() const { return *data_; }
    /// The bone's name.
    const std::string& getName() const { return data_->name; }
    /// The parent bone, or null for a root.
    const Bone* getParent() const { return parent_; }

    /// Local x translation.
    float getX() const { return x_; }
    /// Local y translation.
    float getY() const { return y_; }
    /// Local rotation in degrees, relative to the parent, as last set.
    float getRotation() const { return rotation_; }
    /// Local x scale.
    float getScaleX() const { return scaleX_; }
    /// Local y scale.
    float getScaleY() const { return scaleY_; }
    /// Local x shear in degrees.
    float getShearX() const { return shearX_; }
    /// Local y shear in degrees.
    float getShearY() const { return shearY_; }
    /// Sets the local x translation.
    void setX(float v) { x_ = v; }
    /// Sets the local y translation.
    void setY(float v) { y_ = v; }
    /// Sets the local rotation in degrees.
    void setRotation(float v) { rotation_ = v; }
    /// Sets the local x scale.
    void setScaleX(float v) { scaleX_ = v; }
    /// Sets the local y scale.
    void setScaleY(float v) { scaleY_ = v; }
    /// Sets the local x shear in degrees.
    void setShearX(float v) { shearX_ = v; }
    /// Sets the local y shear in degrees.
    void setShearY(float v) { shearY_ = v; }

    /// Puts the local values back to the set-up pose.
    void setToSetupPose();
    /// Recomputes the world transform from the local values and the parent's world transform.
    void updateWorldTransform();

    /// World basis, x column, x component.
    float getA() const { return a_; }
    /// World basis, y column, x component.
    float getB() const { return b_; }
    /// World basis, x column, y component.
    float getC() const { return c_; }
    /// World basis, y column, y component.
    float getD() const { return d_; }
    /// World x of the bone's origin.
    float getWorldX() const { return worldX_; }
    /// World y of the bone's origin.
    float getWorldY() const { return worldY_; }
    /// Length of the world x axis.
    float getWorldScaleX() const;
    /// Length of the world y axis, negative when the world basis is mirrored.
    float getWorldScaleY() const;
    /// World rotation of the bone's x axis in degrees.
    float getWorldRotationX() const;
    /// A point in the bone's local space, in skeleton space.
    Vec2 localToWorld(Vec2 local) const;

private:
    const BoneData* data_;
    const Bone* parent_;
    float x_ = 0, y_ = 0, rotation_ = 0, scaleX_ = 1, scaleY_ = 1, shearX_ = 0, shearY_ = 0;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

}  // namespace engine
