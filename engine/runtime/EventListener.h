#pragma once
#include "base/Ref.h"

namespace engine {

class Node;

/// The base of every listener: bound to a node, heard only while that node runs, with its own
/// on/off switch. The dispatcher holds a reference while it is registered.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };

    /// The kind of events the listener takes.
    Type getType() const { return type_; }
    /// Switches this listener on or off; events that arrive while it is off are lost.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// Whether the listener is switched on.
    bool isEnabled() const { return enabled_; }
    /// Whether the listener is held because its node does not run.
    bool isPaused() const { return paused_; }
    /// Whether the listener is registered with the dispatcher.
    bool isRegistered() const { return registered_; }
    /// The node the listener is bound to (null once removed).
    Node* getAssociatedNode() const { return node_; }
    /// Whether the listener would hear an event now (registered, on, not paused).
    bool isActive() const { return registered_ && enabled_ && !paused_ && node_; }

protected:
    /// A listener of `type`, switched on, held until registered for a running node.
    explicit EventListener(Type type);

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
};

}  // namespace engine
