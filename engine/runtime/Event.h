#pragma once

namespace engine {

class Node;

/// Something delivered to listeners: a touch phase or a key.
class Event {
public:
    enum class Type { TOUCH, KEYBOARD };

    /// An event of `type`.
    explicit Event(Type type) : type_(type) {}
    /// Events are handled through the base.
    virtual ~Event();

    /// The kind of event.
    Type getType() const { return type_; }
    /// Stops a touch's delivery to the listeners after the current one (keys reach every listener).
    void stopPropagation() { stopped_ = true; }
    /// Whether a listener stopped the delivery.
    bool isStopped() const { return stopped_; }
    /// The node of the listener being called.
    Node* getCurrentTarget() const { return currentTarget_; }
    /// Set by the dispatcher before each call.
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace engine
