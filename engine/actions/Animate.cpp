/*
 * Turns progress into a frame number and hands that frame to the target sprite. The duration is
 * taken from the animation once, at set-up, while update reads the frame list afresh, so frames
 * added later play within the old length. Starting clears the last index and saves the sprite's
 * frame if asked; stopping puts it back.
 */
#include "actions/Animate.h"

#include <cmath>

#include "scene/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createAutoreleasedWith<Animate>([&](Animate& action) { return action.initWithAnimation(animation); });
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    return true;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update after each start sets a picture.
    lastIndex_ = -1;
    originalFrame_.reset();
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && animation_->getRestoreOriginalFrame()) originalFrame_ = sprite->getSpriteFrame();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const long long total = static_cast<long long>(frames.size()) * animation_->getLoops();
    // With 3 frames and 2 loops total is 6: t = 0.7 gives floor(4.2) = 4, and 4 % 3 shows the
    // second frame.
    long long index = t >= 1 ? total - 1 : static_cast<long long>(std::floor(static_cast<double>(t) * total));
    // Easing can pass progress below 0; the first frame is held then.
    if (index < 0) index = 0;
    if (index >= total) index = total - 1;
    if (index == lastIndex_) return;
    lastIndex_ = index;
    sprite->setSpriteFrame(frames[static_cast<std::size_t>(index % static_cast<long long>(frames.size()))].get());
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(getTarget()); sprite && originalFrame_)
        sprite->setSpriteFrame(originalFrame_.get());
    originalFrame_.reset();
    ActionInterval::stop();
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
        frames.push_back(it->get());
    Animation* backwards =
        Animation::createWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    // The factory takes no restore flag, so it is carried over by hand.
    backwards->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(backwards);
}

}  // namespace engine
