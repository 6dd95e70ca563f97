/*
 * Holds an item's enabled and pressed state and runs its callback on activate(). The pressed flag
 * is only recorded here; activate() does not depend on it.
 */
#include "scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& callback) {
    return createAutoreleasedWith<MenuItem>([&](MenuItem& item) { return item.initWithCallback(callback); });
}

MenuItem::MenuItem() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const Callback& callback) {
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item or its menu; both stay alive until it returns.
    RefPtr<MenuItem> keep(this);
    // A copy is called because the callback may use setCallback() on this item, which would
    // otherwise replace the function object while it is running.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

}  // namespace engine
