/*
 * Turns raw touches and keys into calls on listeners bound to nodes. For a down or a key, the
 * running scene is walked in drawing order and read backwards, so the topmost node hears first; a
 * listener whose node is not in that walk hears nothing. A down that a listener claims is recorded
 * under its touch id, and later moves and the end go straight to those claimers without a new
 * walk. Handlers may add or remove listeners and end touches, so the loops run over copies that
 * hold references and check each listener again just before its call.
 */
#include "runtime/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/Log.h"
#include "base/RefPtr.h"
#include "runtime/Director.h"
#include "runtime/EventListenerKeyboard.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/EventTouch.h"
#include "runtime/Touch.h"
#include "runtime/TransitionScene.h"
#include "scene/Scene.h"

namespace engine {

namespace {

// One finger from its down to its end, kept even when nobody claims it.
struct TouchState {
    RefPtr<Touch> touch;
    // The listeners that claimed this touch, in the order they claimed it.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
};

// A node with its global Z, collected in drawing order so that a later sort can move it by that Z.
struct Ranked {
    Node* node;
    float globalZ;
};

// The drawing order of the running scene: children below zero, the node, the rest; a transition
// draws its outgoing scene, then its incoming scene, then itself.
void collectDrawOrder(Node* node, std::vector<Ranked>& out) {
    if (!node) return;
    if (auto* transition = dynamic_cast<TransitionScene*>(node)) {
        collectDrawOrder(transition->getOutScene(), out);
        collectDrawOrder(transition->getInScene(), out);
    }
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being in ascending local Z: with -2, -1, 0, 3 the first two go before
    // the node and the last two after it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(children[i].get(), out);
    out.push_back({node, node->getGlobalZOrder()});
    for (; i < children.size(); ++i) collectDrawOrder(children[i].get(), out);
}

}  // namespace

struct EventDispatcher::Impl {
    std::vector<RefPtr<EventListener>> listeners;  // registration order
    // Plain pointers: the references are held by `listeners`, so an entry must leave here before
    // its reference there is dropped.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    std::map<int, TouchState> touches;
    bool enabled = true;

    // Undoes the node binding but leaves the reference in `listeners` to the caller. The lookup
    // needs node_, so it is cleared last. Empty lists are erased, so a node without listeners has
    // no entry.
    void forget(EventListener* listener) {
        listener->registered_ = false;
        auto it = byNode.find(listener->node_);
        if (it != byNode.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) byNode.erase(it);
        }
        listener->node_ = nullptr;
    }

    // Listeners of `type` in hearing order: the node drawn last first; one node's listeners in
    // the order they were registered.
    std::vector<RefPtr<EventListener>> priorityOrder(EventListener::Type type) const {
        std::vector<RefPtr<EventListener>> ordered;
        bool any = std::any_of(listeners.begin(), listeners.end(),
                               [type](const RefPtr<EventListener>& l) { return l->getType() == type; });
        // Spares the walk of the whole scene when no listener of this type exists.
        if (!any) return ordered;
        std::vector<Ranked> draw;
        collectDrawOrder(Director::getInstance()->getRunningScene(), draw);
        // Must be stable, so nodes with equal global Z keep their tree order. Nodes A, B, C drawn
        // in that order with global Z 0, 1, 0 sort to A, C, B and hear as B, C, A.
        std::stable_sort(draw.begin(), draw.end(), [](const Ranked& a, const Ranked& b) { return a.globalZ < b.globalZ; });
        for (auto it = draw.rbegin(); it != draw.rend(); ++it) {
            auto found = byNode.find(it->node);
            if (found == byNode.end()) continue;
            for (EventListener* listener : found->second)
                if (listener->getType() == type) ordered.emplace_back(listener);
        }
        return ordered;
    }

    // Asked right before each handler, since an earlier handler may have removed, paused or
    // switched off this listener or the whole dispatch.
    bool hears(const EventListener* listener) const { return enabled && listener->isActive(); }

    // The end of a touch (ended or cancelled): every claimer still hearing gets `handler`.
    void finishTouch(int id, const Vec2& viewPoint, EventTouch::EventCode code) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        // The touch leaves the map before any handler runs, so isTouchDown is already false inside
        // them and a handler can start a new touch with the same id. This also happens while the
        // dispatch is off; then only the calls are skipped.
        TouchState state = std::move(it->second);
        touches.erase(it);
        state.touch->moveTo(viewPoint);
        EventTouch event(code, state.touch.get());
        for (auto& claimer : state.claimers) {
            auto& handler = code == EventTouch::EventCode::ENDED ? claimer->onTouchEnded : claimer->onTouchCancelled;
            if (!handler || !hears(claimer.get())) continue;
            RefPtr<Node> keepNode(claimer->getAssociatedNode());  // alive until its handler returns
            event.setCurrentTarget(keepNode.get());
            handler(state.touch.get(), &event);
            if (event.isStopped()) break;
        }
    }
};

EventDispatcher::EventDispatcher() : impl_(new Impl) {}

// Listeners are released while impl_ still exists, so code run by their release can still reach
// it.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    delete impl_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        assertReport(false, "a listener needs a listener object and a node");
        return;
    }
    // A listener has room for one node, so it must be removed before it can be bound to another.
    if (listener->registered_) {
        assertReport(false, "the listener is already registered");
        return;
    }
    listener->registered_ = true;
    listener->node_ = node;
    // Listeners made before their node enters wait for its onEnter.
    listener->paused_ = !node->isRunning();
    impl_->listeners.emplace_back(listener);
    impl_->byNode[node].push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Delays a possible last release until the function returns, when both the map and the list
    // are up to date.
    RefPtr<EventListener> keep(listener);
    impl_->forget(listener);
    auto& list = impl_->listeners;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it != list.end()) list.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    auto it = impl_->byNode.find(node);
    if (it == impl_->byNode.end()) return;
    // A copy is needed because each removal shortens the node's list and the last one erases it.
    std::vector<RefPtr<EventListener>> doomed(it->second.begin(), it->second.end());
    for (auto& listener : doomed) removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
    auto listeners = std::move(impl_->listeners);
    impl_->listeners.clear();
    for (auto& listener : listeners) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
    impl_->byNode.clear();
    auto touches = std::move(impl_->touches);
    impl_->touches.clear();
    // `listeners` and `touches` release here, after the dispatcher is consistent again.
}

// Reaches only listeners registered now; one added later takes its state from whether the node is
// running.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    auto it = impl_->byNode.find(node);
    if (it == impl_->byNode.end()) return;
    for (EventListener* listener : it->second) listener->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    auto it = impl_->byNode.find(node);
    if (it == impl_->byNode.end()) return;
    for (EventListener* listener : it->second) listener->paused_ = false;
}

void EventDispatcher::setEnabled(bool enabled) { impl_->enabled = enabled; }

bool EventDispatcher::isEnabled() const { return impl_->enabled; }

std::size_t EventDispatcher::getListenerCount() const { return impl_->listeners.size(); }

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& viewPoint) {
    // A down for an id still down starts over: the old touch ends unheard.
    impl_->touches.erase(id);
    TouchState& slot = impl_->touches[id];
    slot.touch = RefPtr<Touch>(new Touch(id, viewPoint));
    slot.touch->release();  // the RefPtr holds the only reference
    // A callback may end this touch and erase its slot, so the loop below uses its own reference
    // and never `slot`.
    RefPtr<Touch> touch = slot.touch;
    // The touch is on record but has no claimers, so its moves and end reach nobody even if the
    // dispatch is switched on meanwhile.
    if (!impl_->enabled) return;

    // The order is fixed here: a listener added by a callback does not hear this down.
    auto ordered = impl_->priorityOrder(EventListener::Type::TOUCH_ONE_BY_ONE);
    EventTouch event(EventTouch::EventCode::BEGAN, touch.get());
    for (auto& base : ordered) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
        if (!listener->onTouchBegan || !impl_->hears(listener)) continue;
        RefPtr<Node> keepNode(listener->getAssociatedNode());
        event.setCurrentTarget(keepNode.get());
        bool claimed = listener->onTouchBegan(touch.get(), &event);
        // A listener that removed itself in its callback is not recorded, even if it returned
        // true, and its swallowing does not count.
        if (claimed && listener->isRegistered()) {
            // The touch may have been ended or restarted from inside the callback.
            auto it = impl_->touches.find(id);
            if (it == impl_->touches.end() || it->second.touch != touch) break;
            it->second.claimers.emplace_back(listener);
            // Without swallowing, the listeners below are still asked, so one touch can have
            // several claimers.
            if (listener->isSwallowTouches()) break;
        }
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& viewPoint) {
    auto it = impl_->touches.find(id);
    if (it == impl_->touches.end()) return;
    RefPtr<Touch> touch = it->second.touch;
    // The position is updated even while the dispatch is off, so the touch is current when it is
    // switched on again.
    touch->moveTo(viewPoint);
    if (!impl_->enabled) return;
    // A copy, because a handler may end the touch and destroy the recorded list during the loop.
    auto claimers = it->second.claimers;
    EventTouch event(EventTouch::EventCode::MOVED, touch.get());
    for (auto& claimer : claimers) {
        if (!claimer->onTouchMoved || !impl_->hears(claimer.get())) continue;
        RefPtr<Node> keepNode(claimer->getAssociatedNode());
        event.setCurrentTarget(keepNode.get());
        claimer->onTouchMoved(touch.get(), &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& viewPoint) {
    impl_->finishTouch(id, viewPoint, EventTouch::EventCode::ENDED);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& viewPoint) {
    impl_->finishTouch(id, viewPoint, EventTouch::EventCode::CANCELLED);
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed) {
    if (!impl_->enabled) return;
    auto ordered = impl_->priorityOrder(EventListener::Type::KEYBOARD);
    EventKeyboard event(keyCode, pressed);
    for (auto& base : ordered) {
        // The cast holds because priorityOrder returned only listeners of type KEYBOARD.
        auto* listener = static_cast<EventListenerKeyboard*>(base.get());
        auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (!handler || !impl_->hears(listener)) continue;
        RefPtr<Node> keepNode(listener->getAssociatedNode());
        event.setCurrentTarget(keepNode.get());
        // Keys are never swallowed: every enabled listener hears them, a stopped event included.
        handler(keyCode, &event);
    }
}

bool EventDispatcher::isTouchDown(const Touch* touch) const {
    if (!touch) return false;
    auto it = impl_->touches.find(touch->getID());
    // Compares the object as well as the id: after a restart, the old touch with the same id
    // counts as up.
    return it != impl_->touches.end() && it->second.touch.get() == touch;
}

std::size_t EventDispatcher::getActiveTouchCount() const { return impl_->touches.size(); }

}  // namespace engine
