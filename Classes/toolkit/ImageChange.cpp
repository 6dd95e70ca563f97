/*
 * Leaves the visible work to a second action: startWithTarget builds a one-frame animation and
 * runs it on the sprite behind a delay of this action's own duration. The file name is kept by
 * init and used at each start, so a clone needs only the name and the duration.
 */
#include "toolkit/ImageChange.h"

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "scene/Sprite.h"

using namespace engine;

ImageChange* ImageChange::create(const std::string& file, float duration) { return createAutoreleased<ImageChange>(file, duration); }

ImageChange* ImageChange::create(const std::string& file) { return createAutoreleased<ImageChange>(file); }

ImageChange::~ImageChange() = default;

bool ImageChange::init(const std::string& file, float duration) {
    if (!initWithDuration(duration)) return false;
    fileName = file;
    return true;
}

bool ImageChange::init(const std::string& file) {
    fileName = file;
    return true;
}

const std::string& ImageChange::getFileName() const { return fileName; }

void ImageChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // For a target that is not a sprite the action has already started and still runs out its
    // time.
    if (!dynamic_cast<Sprite*>(target)) {
        log("ImageChange: target is not a sprite, \"%s\" not shown", getFileName().c_str());
        return;
    }
    // The picture is loaded now, when the action starts, not when it was created.
    Animation* frames = Animation::create();
    frames->addSpriteFrameWithFile(getFileName());
    frames->setDelayPerUnit(0.1f);
    // Otherwise the animation would put the old picture back when it ends.
    frames->setRestoreOriginalFrame(false);
    // With a duration of 2, the swap comes at 2 seconds and the sequence ends at 2.1.
    target->runAction(Sequence::create(DelayTime::create(getDuration()), Animate::create(frames), nullptr));
}

void ImageChange::stop() { ActionInterval::stop(); }

ImageChange* ImageChange::clone() const { return ImageChange::create(getFileName(), getDuration()); }
