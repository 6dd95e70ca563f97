#pragma once
#include <cstddef>

namespace engine {

class Action;
class Node;

/// Runs the actions of every node, one step per frame.
///
/// Ownership: the manager holds each running action with a strong reference and each target
/// with a plain pointer. A node never owns its actions, and Node::~Node removes them, so the
/// plain pointer never dangles and no reference cycle can keep a node alive. While a target's
/// actions are stepped the manager holds a strong reference on the target and on the action
/// being stepped, so a callback that removes the node, stops its actions or replaces the scene
/// cannot free what is running; what was removed is skipped and never stopped.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` at once (startWithTarget); its first step comes at the next tick.
    void addAction(Action* action, Node* target, bool paused);
    /// Removes every action of `target` without calling their stop().
    void removeAllActionsFromTarget(Node* target);
    /// Removes `action` without calling its stop().
    void removeAction(Action* action);
    /// Removes the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    /// Removes every action of `target` with `tag`.
    void removeAllActionsByTag(int tag, Node* target);
    /// The first action of `target` with `tag`, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    /// Started, unfinished actions of `target`.
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// Started, unfinished actions of every target.
    std::size_t getNumberOfRunningActions() const;
    /// Holds the actions of `target`.
    void pauseTarget(Node* target);
    /// Lets the actions of `target` run again.
    void resumeTarget(Node* target);
    /// Whether the actions of `target` are held (false for a target without actions).
    bool isTargetPaused(const Node* target) const;
    /// One tick for every action.
    void update(float dt);
    /// Drops every action (tests).
    void removeAllActions();

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
