#pragma once
#include <vector>

#include "base/RefPtr.h"
#include "scene/MenuItem.h"
#include "scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

/// Holds menu items and turns taps on them into callbacks. It covers the window like a layer
/// (without being one) and has its own swallowing touch listener: a touch that lands on an
/// enabled, visible item is claimed, so nothing below hears it; any other touch passes on.
class Menu : public Node {
public:
    /// A menu of the given items (a null item ends the list), e.g. create(a, b, nullptr).
    template <class... Items>
    static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    /// A menu of the items of `items`, up to the first null.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    /// An empty menu; use create().
    Menu();
    ~Menu() override;
    /// Set-up with the items.
    bool initWithArray(const std::vector<MenuItem*>& items);
    bool init() override { return initWithArray({}); }

    /// A disabled menu takes no touch (an ongoing press does not fire either).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// Whether the menu takes touches.
    bool isEnabled() const { return enabled_; }
    /// The item held down by the touch the menu follows, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    /// The topmost enabled, visible item under the world point, or null.
    MenuItem* getItemForLocation(const Vec2& worldPoint) const;
    /// The menu's touch listener.
    EventListenerTouchOneByOne* getTouchListener() const { return listener_.get(); }

    /// A press in progress ends without firing when the menu leaves the scene.
    void onExit() override;

private:
    /// Whether the menu, every ancestor and every enclosing menu or item lets touches in.
    bool acceptsTouches() const;
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled();
    /// Forgets the press in progress, releasing the item.
    void endPress();

    bool enabled_ = true;
    bool tracking_ = false;
    int touchId_ = -1;
    RefPtr<MenuItem> selectedItem_;  // the item the press started on
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
