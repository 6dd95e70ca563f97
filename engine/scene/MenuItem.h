#pragma once
#include <functional>

#include "scene/Node.h"

namespace engine {

/// A tappable entry of a Menu: it knows whether it is enabled and pressed, and calls its callback
/// when the menu activates it.
class MenuItem : public Node {
public:
    /// The callback of an item; `sender` is the item.
    using Callback = std::function<void(Ref* sender)>;

    /// A bare item with `callback` (which may be empty).
    static MenuItem* create(const Callback& callback = nullptr);
    /// An item anchored at its centre; use create().
    MenuItem();
    bool init() override;
    /// Set-up with a callback.
    bool initWithCallback(const Callback& callback);

    /// Calls the callback when the item is enabled.
    virtual void activate();
    /// The item is pressed (the touch is on it).
    virtual void selected();
    /// The item is released.
    virtual void unselected();
    /// Whether the item is pressed.
    bool isSelected() const { return selected_; }
    /// A disabled item takes no touch and ignores activate().
    virtual void setEnabled(bool enabled);
    /// Whether the item takes touches.
    bool isEnabled() const { return enabled_; }
    /// Replaces the callback.
    void setCallback(const Callback& callback) { callback_ = callback; }
    /// Whether a callback is set.
    bool hasCallback() const { return static_cast<bool>(callback_); }
    /// The item's box in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    /// Whether the world point lies on the item's content, in the item's own space (edges included).
    bool containsWorldPoint(const Vec2& worldPoint) const;


private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
