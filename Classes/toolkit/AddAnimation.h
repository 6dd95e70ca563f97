#pragma once
#include <string>

#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {
class SkeletonNode;
}

/// A zero-length action that queues an animation after the current one on track 0 of a skeleton
/// (not necessarily its target). The skeleton is retained and the name copied; a skeleton
/// that has left its scene is left alone.
class AddAnimation : public engine::ActionInterval {
public:
    /// An action for `skeleton` and the animation `name`, looped when `loop`.
    static AddAnimation* create(engine::SkeletonNode* skeleton, const char* name, bool loop);
    ~AddAnimation() override;

    /// Starts the action; the target is not touched.
    void startWithTarget(engine::Node* target) override;
    /// Does the work once per run, whatever the progress.
    void update(float progress) override;

    /// Keeps the skeleton, a copy of the name and the loop flag; always succeeds.
    bool initWithAniamtion(engine::SkeletonNode* skeleton, const char* name, bool loop);

private:
    engine::RefPtr<engine::SkeletonNode> skeleton;
    std::string animationName;
    bool loop = false;
    bool applied = false;
};
