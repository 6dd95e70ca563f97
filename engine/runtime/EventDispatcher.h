#pragma once
#include <cstddef>

#include "base/Geometry.h"
#include "runtime/EventKeyboard.h"

namespace engine {

class EventListener;
class Node;
class Touch;

/// Delivers touches and keys to listeners bound to nodes (scene-graph priority: the node drawn
/// last hears first).
class EventDispatcher {
public:
    /// An empty dispatch, switched on.
    EventDispatcher();
    /// Releases every listener.
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers `listener` (retained) for `node`; it hears events while the node runs.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Removes one listener.
    void removeEventListener(EventListener* listener);
    /// Removes the listeners of `node`.
    void removeEventListenersForTarget(Node* node);
    /// Removes every listener and forgets every touch (tests, director reset).
    void removeAllEventListeners();
    /// Holds the listeners of `node`.
    void pauseEventListenersForTarget(Node* node);
    /// Lets the listeners of `node` hear again.
    void resumeEventListenersForTarget(Node* node);
    /// The whole-dispatch switch: off silences every listener, keys included.
    void setEnabled(bool enabled);
    /// Whether the whole dispatch is on (process-wide, it outlives scenes).
    bool isEnabled() const;
    /// Registered listeners, for tests.
    std::size_t getListenerCount() const;

    // Input, in view pixels (y down). Each touch id is followed from its down to its up.
    /// A finger `id` goes down at `viewPoint`.
    void dispatchTouchBegan(int id, const Vec2& viewPoint);
    /// Finger `id` moves to `viewPoint`.
    void dispatchTouchMoved(int id, const Vec2& viewPoint);
    /// Finger `id` lifts at `viewPoint`.
    void dispatchTouchEnded(int id, const Vec2& viewPoint);
    /// The system takes finger `id` away at `viewPoint`.
    void dispatchTouchCancelled(int id, const Vec2& viewPoint);
    /// A key press (`pressed`) or release.
    void dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed);
    /// Touch ids that are down.
    std::size_t getActiveTouchCount() const;
    /// Whether `touch` is still down (a later touch with its id is another touch).
    bool isTouchDown(const Touch* touch) const;

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
