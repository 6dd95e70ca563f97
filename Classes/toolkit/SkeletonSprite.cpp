/*
 * Builds sprites that ride on one bone of a skeleton. The file-based create functions lead to
 * setUp, which loads the texture, remembers the skeleton and schedules update; make then adds the
 * sprite to the skeleton as a child. AttachBone looks a bone up by name, and from then on update
 * copies its transform every frame. The skeleton and the bone are plain pointers, used only while
 * the sprite's parent is that skeleton, so AttachBone has to come after the sprite was added.
 */
#include "toolkit/SkeletonSprite.h"

#include "base/Log.h"
#include "render/TextureCache.h"
#include "scene/SkeletonNode.h"

using namespace engine;

namespace {

// The sprite is added only once its init has run; a null sprite is handed back with the skeleton's
// children unchanged.
template <class Init>
SkeletonSprite* make(SkeletonNode* skeleton, Init init) {
    SkeletonSprite* sprite = createAutoreleasedWith<SkeletonSprite>(init);
    if (sprite && skeleton) skeleton->addChild(sprite, 0);
    return sprite;
}

}  // namespace

SkeletonSprite* SkeletonSprite::create(const char* file, SkeletonNode* skeleton) {
    return make(skeleton, [&](SkeletonSprite& s) { return s.initWithFile(file, skeleton); });
}

SkeletonSprite* SkeletonSprite::create(const char* file, const Rect& rect, SkeletonNode* skeleton) {
    return make(skeleton, [&](SkeletonSprite& s) { return s.initWithFile(file, rect, skeleton); });
}

SkeletonSprite* SkeletonSprite::createStandingIn(const char* file, SkeletonNode* skeleton) {
    return make(skeleton, [&](SkeletonSprite& s) { return s.setUp(file, nullptr, skeleton, true); });
}

SkeletonSprite* SkeletonSprite::create() {
    return make(nullptr, [](SkeletonSprite& s) { return s.init(); });
}

SkeletonSprite::~SkeletonSprite() = default;

bool SkeletonSprite::setUp(const char* file, const Rect* rect, SkeletonNode* skeleton, bool standIn) {
    if (!file) {
        assertReport(false, rect ? "" : "Invalid filename for sprite");
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // Only createStandingIn sets standIn, so for the other callers a failed load ends here, before
    // the skeleton is kept or update is scheduled.
    if (!texture && standIn) texture = createPlaceholderTexture();
    if (!texture) return false;
    skeletonNode = skeleton;
    scheduleUpdate();
    // Without a rect the whole texture is shown: one of 200 x 100 pixels gives Rect(0, 0, 200,
    // 100).
    const Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    return initWithTexture(texture, rect ? *rect : whole);
}

bool SkeletonSprite::initWithFile(const char* file, SkeletonNode* skeleton) { return setUp(file, nullptr, skeleton); }

bool SkeletonSprite::initWithFile(const char* file, const Rect& rect, SkeletonNode* skeleton) {
    return setUp(file, &rect, skeleton);
}

SkeletonNode* SkeletonSprite::liveSkeleton() {
    // Being its child is what keeps the skeleton alive for us; a node that dies clears its
    // children's parent, so the comparison never reads a freed skeleton.
    if (skeletonNode && getParent() != skeletonNode) {
        // The bone was found in this skeleton, so both are forgotten together. After that, adding
        // the sprite back does not resume the following, because only setUp stores a skeleton.
        skeletonNode = nullptr;
        bone = nullptr;
    }
    return skeletonNode;
}

SkeletonNode* SkeletonSprite::getSkeletonNode() const {
    // Makes the same parent test as liveSkeleton, but being const it leaves the stored pointers as
    // they are.
    return skeletonNode && getParent() == skeletonNode ? skeletonNode : nullptr;
}

Bone* SkeletonSprite::GetBone() const { return getSkeletonNode() ? bone : nullptr; }

// Offsets set earlier stay in force when another bone is attached through this overload.
void SkeletonSprite::AttachBone(const char* name) {
    boneName = name ? name : "";
    SkeletonNode* skeleton = liveSkeleton();
    // A failed lookup also drops the bone followed before, while boneName keeps the new name.
    bone = skeleton ? skeleton->findBone(boneName) : nullptr;
    assertReport(bone != nullptr, "Argument must be non-NULL, Can not find Bone");
}

void SkeletonSprite::AttachBone(const char* name, float x, float y) {
    AttachBone(name);
    SetOffsetPosition(x, y);
}

void SkeletonSprite::AttachBone(const char* name, float x, float y, float scaleX, float scaleY, float rotation) {
    AttachBone(name);
    SetOffsetPosition(x, y);
    SetOffsetRotation(rotation);
    SetOffsetScaleX(scaleX);
    SetOffsetScaleY(scaleY);
}

void SkeletonSprite::ExcludedAnimationInList(const char* name) {
    const std::string text = name ? name : "";
    SkeletonNode* skeleton = liveSkeleton();
    assertReport(skeleton && skeleton->getSkeletonData()->findAnimation(text), "Invalid Animation Name");
    excludedAnimations.push_back(text);
}

void SkeletonSprite::update(float) {
    // The parent test has to precede any read of the bone, which may no longer exist once the
    // sprite has left the skeleton.
    if (!liveSkeleton() || !bone) return;
    // Scale offsets are added, not multiplied: a bone y scale of 1.2 with offsetScaleY 0.1 gives
    // the sprite an x scale of 1.3.
    if (attachedScaling) {
        // Crossed on purpose: the sprite's x scale comes from the bone's y scale.
        setScaleX(bone->getWorldScaleY() + offsetScaleY);
        setScaleY(bone->getWorldScaleX() + offsetScaleX);
    }
    // The bone's angle is subtracted: an offset of 90 with a bone rotation of 30 gives 60.
    if (attachedRotation) setRotation(offsetRotation - bone->getRotation());
    if (attachedPosition) setPosition(Vec2(bone->getWorldX() + offsetX, bone->getWorldY() + offsetY));
}
