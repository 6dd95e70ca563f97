#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"

/// A picture stuck onto an animated skeleton: a child of the skeleton node that copies one
/// bone's world position, rotation and world scale every frame, each with an offset and each
/// switchable. The bone's x scale drives the sprite's y scale and the other way round.
/// It follows its skeleton only while it is that skeleton's child, so a skeleton that has gone
/// is never touched.
class SkeletonSprite : public engine::Sprite {
public:
    /// A sprite of `file` added to `skeleton` as its child; null when the picture cannot be loaded.
    static SkeletonSprite* create(const char* file, engine::SkeletonNode* skeleton);
    /// The same showing `rect` of the picture.
    static SkeletonSprite* create(const char* file, const engine::Rect& rect, engine::SkeletonNode* skeleton);
    /// As create(file, skeleton), but a picture that cannot be loaded shows the placeholder, so
    /// the sprite is there all the same (null only without a file name).
    static SkeletonSprite* createStandingIn(const char* file, engine::SkeletonNode* skeleton);
    /// A plain empty sprite that follows nothing and is added nowhere.
    static SkeletonSprite* create();
    ~SkeletonSprite() override;

    /// Copies the attached bone's values, as far as each copy is switched on.
    void update(float dt) override;
    /// Loads `file`, keeps the skeleton and starts the per-frame update; false when it cannot.
    virtual bool initWithFile(const char* file, engine::SkeletonNode* skeleton);
    /// The same showing `rect` of the picture.
    virtual bool initWithFile(const char* file, const engine::Rect& rect, engine::SkeletonNode* skeleton);

    /// Follows the bone `name` (the name is copied); a name the skeleton lacks is reported and
    /// leaves the sprite following nothing.
    void AttachBone(const char* name);
    /// Follows the bone `name` at the position offset (x, y).
    void AttachBone(const char* name, float x, float y);
    /// Follows the bone `name` with position, scale and rotation offsets.
    void AttachBone(const char* name, float x, float y, float scaleX, float scaleY, float rotation);
    /// Records `name` as excluded after checking the skeleton has such an animation.
    void ExcludedAnimationInList(const char* name);

    /// Switches the copy of the bone's scale.
    void CanUpdateScaling(bool on) { attachedScaling = on; }
    /// Switches the copy of the bone's rotation.
    void CanUpdateRotation(bool on) { attachedRotation = on; }
    /// Switches the copy of the bone's position.
    void CanUpdatePosition(bool on) { attachedPosition = on; }
    /// Whether the scale is copied.
    bool GetAttachedScaling() const { return attachedScaling; }
    /// Whether the rotation is copied.
    bool GetAttachedRotation() const { return attachedRotation; }
    /// Whether the position is copied.
    bool GetAttachedPosition() const { return attachedPosition; }
    /// The offset added to the bone's world position.
    void SetOffsetPosition(float x, float y) { offsetX = x; offsetY = y; }
    /// The rotation the bone's rotation is taken from.
    void SetOffsetRotation(float r) { offsetRotation = r; }
    /// The offset added to the bone's world x scale (which sets the sprite's y scale).
    void SetOffsetScaleX(float s) { offsetScaleX = s; }
    /// The offset added to the bone's world y scale (which sets the sprite's x scale).
    void SetOffsetScaleY(float s) { offsetScaleY = s; }
    /// The x position offset.
    float GetOffsetX() const { return offsetX; }
    /// The y position offset.
    float GetOffsetY() const { return offsetY; }
    /// The rotation offset.
    float GetOffsetRotation() const { return offsetRotation; }
    /// The x scale offset.
    float GetOffsetScaleX() const { return offsetScaleX; }
    /// The y scale offset.
    float GetOffsetScaleY() const { return offsetScaleY; }
    /// The bone followed, or null.
    engine::Bone* GetBone() const;
    /// The name given to the last AttachBone.
    const std::string& GetBoneName() const { return boneName; }
    /// The skeleton followed, or null once the sprite is no longer its child.
    engine::SkeletonNode* getSkeletonNode() const;
    /// A track number kept for the caller.
    void SetTrack(int t) { track = t; }
    /// The track number kept.
    int GetTrack() const { return track; }
    /// A flag kept for the caller; it has no effect.
    void SetForcedVisibility(bool on) { forcedVisibility = on; }
    /// The flag kept.
    bool GetForcedVisibility() const { return forcedVisibility; }
    /// The names given to ExcludedAnimationInList.
    const std::vector<std::string>& GetExcludedAnimations() const { return excludedAnimations; }

private:
    /// The skeleton, while this sprite is still its child; otherwise forgets it and its bone.
    engine::SkeletonNode* liveSkeleton();
    bool setUp(const char* file, const engine::Rect* rect, engine::SkeletonNode* skeleton, bool standIn = false);

    int track = 0;
    engine::SkeletonNode* skeletonNode = nullptr;
    std::string boneName;
    float offsetX = 0;
    float offsetY = 0;
    float offsetScaleX = 0;
    float offsetScaleY = 0;
    float offsetRotation = 0;
    bool attachedScaling = true;
    bool attachedRotation = true;
    bool attachedPosition = true;
    bool forcedVisibility = false;
    std::vector<std::string> excludedAnimations;
    engine::Bone* bone = nullptr;
};
