#include "toolkit/SetAnimation.h"

#include <new>

#include "base/Log.h"
#include "scene/SkeletonNode.h"

using namespace engine;

SetAnimation* SetAnimation::create(SkeletonNode* skel, const char* name, bool looped) {
    auto* action = new (std::nothrow) SetAnimation();
    if (!action) return nullptr;
    if (!action->initWithAniamtion(skel, name, looped)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

SetAnimation::~SetAnimation() = default;

bool SetAnimation::initWithAniamtion(SkeletonNode* skel, const char* name, bool looped) {
    skeleton = skel;
    animationName = name ? name : "";
    loop = looped;
    return true;
}

void SetAnimation::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    applied = false;
}

void SetAnimation::update(float) {
    if (applied) return;
    applied = true;
    // The reference keeps the node valid; one that has left every scene is not played on.
    if (!skeleton || (!skeleton->getParent() && !skeleton->isRunning())) {
        log("SetAnimation: skeleton gone, \"%s\" not played", animationName.c_str());
        skeleton.reset();
        return;
    }
    skeleton->setToSetupPose();
    skeleton->setAnimation(0, animationName, loop);
}
