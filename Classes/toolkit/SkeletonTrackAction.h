#pragma once
#include <string>

#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "base/RefPtr.h"
#include "scene/SkeletonNode.h"

/// The zero-length actions that change track 0 of a skeleton (not necessarily their target) at
/// their one update. The skeleton is retained and the name copied; a skeleton that has left its
/// scene is left alone. `Derived` supplies `apply(skeleton)` and `kName` for the log.
template <class Derived>
class SkeletonTrackAction : public engine::ActionInterval {
public:
    /// An action for `skeleton` and the animation `name`, looped when `loop`.
    static Derived* create(engine::SkeletonNode* skeleton, const char* name, bool loop) {
        return engine::createAutoreleasedWith<Derived>([&](Derived& action) {
            action.initWithAniamtion(skeleton, name, loop);
            return true;
        });
    }

    /// Keeps the skeleton, a copy of the name and the loop flag; always succeeds.
    bool initWithAniamtion(engine::SkeletonNode* skel, const char* name, bool looped) {
        skeleton = skel;
        animationName = name ? name : "";
        loop = looped;
        return true;
    }

    /// Starts the action; the target is not touched.
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        applied = false;
    }

    /// Does the work once per run, whatever the progress.
    void update(float) override {
        if (applied) return;
        applied = true;
        // The reference keeps the node valid; one that has left every scene is not played on.
        if (!skeleton || (!skeleton->getParent() && !skeleton->isRunning())) {
            engine::log("%s: skeleton gone, \"%s\" not played", Derived::kName, animationName.c_str());
            skeleton.reset();
            return;
        }
        static_cast<Derived*>(this)->apply(*skeleton);
    }

protected:
    engine::RefPtr<engine::SkeletonNode> skeleton;
    std::string animationName;
    bool loop = false;
    bool applied = false;
};
