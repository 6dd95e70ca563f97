#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/RefPtr.h"
#include "scene/SpriteFrame.h"

namespace engine {

class Texture2D;

/// The frames of a frame animation, shown `delayPerUnit` seconds each, `loops` times over.
/// By default the sprite keeps the last frame at the end (restoreOriginalFrame false).
class Animation : public Ref {
public:
    /// An empty animation (no frames, no delay, one loop).
    static Animation* create();
    /// An animation of `frames` (nulls are skipped), `delay` seconds each, played `loops` times.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0,
                                             unsigned loops = 1);

    /// Set-up of an empty animation.
    bool init();
    /// Set-up with frames, delay and loop count.
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops);

    /// Appends a frame (null is ignored).
    void addSpriteFrame(SpriteFrame* frame);
    /// Appends the whole picture `file`; a missing picture adds a placeholder frame (and is reported).
    void addSpriteFrameWithFile(const std::string& file);
    /// Appends the rectangle `rect` of `texture`.
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    /// The frames in playing order.
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    /// Sets the seconds each frame is shown (negative becomes 0).
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    /// Seconds each frame is shown.
    float getDelayPerUnit() const { return delayPerUnit_; }
    /// Sets how many times the frames play (0 becomes 1).
    void setLoops(unsigned loops) { loops_ = loops ? loops : 1; }
    /// How many times the frames play.
    unsigned getLoops() const { return loops_; }
    /// Sets whether the sprite gets its earlier picture back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    /// Whether the sprite gets its earlier picture back at the end.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    /// The length of one pass over the frames, in seconds.
    float getDuration() const { return delayPerUnit_ * static_cast<float>(frames_.size()); }

    /// A new autoreleased animation with the same frames and settings.
    Animation* clone() const;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
