#pragma once
#include "base/RefPtr.h"
#include "scene/Node.h"

namespace engine {

class Sprite;

/// Shows part of a sprite's picture according to a percentage: a bar that grows from its
/// midpoint along the axes of its change rate.
class ProgressTimer : public Node {
public:
    /// The shape of the visible part; RADIAL is drawn as a bar too.
    enum class Type { RADIAL, BAR };

    /// A bar over `sprite` (retained, not a child); null without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    /// An empty bar; use create().
    ProgressTimer();
    /// Set-up with the sprite whose picture the bar shows.
    bool initWithSprite(Sprite* sprite);

    /// Replaces the sprite; the content size becomes the sprite's.
    void setSprite(Sprite* sprite);
    /// The sprite whose picture the bar shows.
    Sprite* getSprite() const { return sprite_.get(); }
    /// Bar or radial (radial is drawn as a bar).
    void setType(Type type) { type_ = type; }
    /// The type (RADIAL until set).
    Type getType() const { return type_; }
    /// Where the bar starts, as a fraction of the size: (1, 0) with rate (0, 1) grows from the bottom.
    void setMidpoint(const Vec2& midpoint);
    /// The midpoint.
    const Vec2& getMidpoint() const { return midpoint_; }
    /// How much each axis follows the percentage: (1, 0) horizontal, (0, 1) vertical.
    void setBarChangeRate(const Vec2& rate);
    /// The change rate.
    const Vec2& getBarChangeRate() const { return rate_; }
    /// Sets the percentage, clamped to 0..100 (kept as a float).
    void setPercentage(float percentage);
    /// The percentage, 0..100.
    float getPercentage() const { return percentage_; }
    /// Kept for radial bars; no effect on the bar shape.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    /// Whether a radial bar runs backwards.
    bool isReverseDirection() const { return reverse_; }

    /// The visible part in node space (empty at 0 %).
    Rect getVisibleRect() const;

    /// Draws the visible part of the sprite's picture.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    float percentage_ = 0;
    bool reverse_ = false;
};

}  // namespace engine
