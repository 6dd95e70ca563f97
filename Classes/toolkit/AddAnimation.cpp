#include "toolkit/AddAnimation.h"

#include <new>

#include "base/Log.h"
#include "scene/SkeletonNode.h"

using namespace engine;

AddAnimation* AddAnimation::create(SkeletonNode* skel, const char* name, bool looped) {
    auto* action = new (std::nothrow) AddAnimation();
    if (!action) return nullptr;
    if (!action->initWithAniamtion(skel, name, looped)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

AddAnimation::~AddAnimation() = default;

bool AddAnimation::initWithAniamtion(SkeletonNode* skel, const char* name, bool looped) {
    skeleton = skel;
    animationName = name ? name : "";
    loop = looped;
    return true;
}

void AddAnimation::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    applied = false;
}

void AddAnimation::update(float) {
    if (applied) return;
    applied = true;
    // The reference keeps the node valid; one that has left every scene is not played on.
    if (!skeleton || (!skeleton->getParent() && !skeleton->isRunning())) {
        log("AddAnimation: skeleton gone, \"%s\" not played", animationName.c_str());
        skeleton.reset();
        return;
    }
    skeleton->addAnimation(0, animationName, loop, 0);
}
