#pragma once
#include "actions/ActionInterval.h"
#include "actions/Animation.h"
#include "base/RefPtr.h"

namespace engine {

/// Shows the frames of an Animation on its target sprite in turn, each for the animation's delay;
/// the action lasts frames x delay x loops. Without restoreOriginalFrame the last frame stays.
/// A target that is not a sprite is left alone.
class Animate : public ActionInterval {
public:
    /// A new autoreleased action playing `animation`; null without an animation.
    static Animate* create(Animation* animation);
    /// Set-up with the animation (its length becomes the duration); false without one.
    bool initWithAnimation(Animation* animation);
    /// The animation played.
    Animation* getAnimation() const { return animation_.get(); }

    /// Binds the target and keeps its picture when the animation restores it at the end.
    void startWithTarget(Node* target) override;
    /// Shows the frame due at progress `t`.
    void update(float t) override;
    /// Puts the original frame back when the animation asks for it.
    void stop() override;
    /// A fresh copy of the animation that has not started.
    Animate* clone() const override;
    /// The frames in reverse order.
    Animate* reverse() const override;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    long long lastIndex_ = -1;
};

}  // namespace engine
