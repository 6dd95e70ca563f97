/*
 * Collects the frames, delay and loop count that an Animate plays. The ways of adding a frame all
 * end in addSpriteFrame, which drops nulls, so the list holds none. Copies share the frame objects
 * but have their own list and settings.
 */
#include "actions/Animation.h"

#include "render/Texture2D.h"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
    return createAutoreleasedWith<Animation>([&](Animation& animation) {
        animation.initWithSpriteFrames(frames, delay, loops);
        return true;
    });
}

bool Animation::init() { return true; }

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    // The setters apply their limits here: a delay of -1 is stored as 0 and a loop count of 0 as
    // 1.
    setDelayPerUnit(delay);
    setLoops(loops);
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) { addSpriteFrame(SpriteFrame::create(file)); }

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect, texture ? texture->getName() : std::string()));
}

Animation* Animation::clone() const {
    Animation* copy = create();
    if (!copy) return nullptr;
    // Copies the references only; adding a frame to one animation later leaves the other's list
    // alone.
    copy->frames_ = frames_;
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

}  // namespace engine
