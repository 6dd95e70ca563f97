/*
 * Turns a touch into at most one item activation. The listener set up in initWithArray() feeds the
 * touch handlers: began picks an item and records the touch, moved updates its pressed state, and
 * ended or cancelled clears the press through endPress(). Only the ended path can activate the
 * item, and it checks the conditions again first, since they may have changed during the press.
 */
#include "scene/Menu.h"

#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/Touch.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleasedWith<Menu>([&](Menu& menu) { return menu.initWithArray(items); });
}

Menu::Menu() {
    // Layer-like placement: the origin sits at the position, and the menu covers the window.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Menu::~Menu() = default;

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    setContentSize(Director::getInstance()->getWinSize());
    setPosition(Vec2::ZERO);
    for (MenuItem* item : items) {
        if (!item) break;
        addChild(item);
    }

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The lambdas capture a bare `this`: the menu owns the listener, so a counted reference back
    // to the menu would form a cycle that keeps both alive.
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onTouchCancelled(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

bool Menu::acceptsTouches() const {
    if (!enabled_) return false;
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        if (auto* menu = dynamic_cast<const Menu*>(node); menu && !menu->isEnabled()) return false;
        if (auto* item = dynamic_cast<const MenuItem*>(node); item && !item->isEnabled()) return false;
    }
    return true;
}

MenuItem* Menu::getItemForLocation(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // Topmost first: the reverse of drawing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // Children that are not menu items are skipped, as are hidden or disabled items, so an
        // enabled item beneath one of those can still be hit.
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // One press at a time; a second finger passes on.
    if (tracking_ || !acceptsTouches()) return false;
    MenuItem* item = getItemForLocation(touch->getLocation());
    if (!item) return false;
    // Keeps the menu alive through selected(), which is virtual and may run code that releases it.
    RefPtr<Menu> keep(this);
    tracking_ = true;
    touchId_ = touch->getID();
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getID() != touchId_ || !selectedItem_) return;
    // The pressed picture shows only while the finger is on the item it went down on.
    const bool inside = selectedItem_->isEnabled() && selectedItem_->containsWorldPoint(touch->getLocation());
    // Checking the current state first means selected() and unselected() run only when the finger
    // crosses the item's edge, not on every move.
    if (inside && !selectedItem_->isSelected()) selectedItem_->selected();
    if (!inside && selectedItem_->isSelected()) selectedItem_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getID() != touchId_) return;
    RefPtr<Menu> keep(this);
    // Copied before endPress(), which clears `selectedItem_`. Ending the press first also means
    // the callback finds the menu idle and the item released.
    RefPtr<MenuItem> item = selectedItem_;
    endPress();
    if (!item || item->getParent() != this || !item->isVisible() || !acceptsTouches()) return;
    if (item->containsWorldPoint(touch->getLocation())) item->activate();
}

void Menu::onTouchCancelled() {
    RefPtr<Menu> keep(this);
    endPress();
}

void Menu::endPress() {
    // The press state is cleared before unselected() runs, so an override that looks at the menu
    // sees no press in progress.
    RefPtr<MenuItem> item = std::move(selectedItem_);
    selectedItem_.reset();
    tracking_ = false;
    touchId_ = -1;
    if (item && item->isSelected()) item->unselected();
}

void Menu::onExit() {
    if (tracking_) endPress();
    Node::onExit();
}

}  // namespace engine
