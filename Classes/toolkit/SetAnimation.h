#pragma once
#include <string>

#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {
class SkeletonNode;
}

/// A zero-length action that puts a skeleton (not necessarily its target) back to its set-up
/// pose and sets an animation on its track 0. The skeleton is retained and the name copied; a
/// skeleton that has left its scene is left alone.
class SetAnimation : public engine::ActionInterval {
public:
    /// An action for `skeleton` and the animation `name`, looped when `loop`.
    static SetAnimation* create(engine::SkeletonNode* skeleton, const char* name, bool loop);
    ~SetAnimation() override;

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
