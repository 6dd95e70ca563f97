#pragma once
#include "base/Ref.h"

namespace engine {

class Node;

/// The base of every action: something that runs on a target node, one step per frame.
/// The action manager starts it (startWithTarget), steps it until isDone() and then calls
/// stop(); removing an action (stop-all, by tag, node clean-up) never calls stop().
class Action : public Ref {
public:
    /// Tag of an action that was never given one.
    static constexpr int INVALID_TAG = -1;

    Action() = default;
    ~Action() override;

    /// A fresh, autoreleased copy that has not started (null when the class has none).
    virtual Action* clone() const;
    /// A fresh, autoreleased action that undoes this one (null when the class has none).
    virtual Action* reverse() const;

    /// Binds the action to `target` and resets its progress; called once per run.
    virtual void startWithTarget(Node* target);
    /// Called when the action ends or an enclosing action moves past it; forgets the target.
    virtual void stop();
    /// Advances the action by `dt` seconds (the manager calls it once per frame).
    virtual void step(float dt);
    /// Applies the progress `t`, 0 at the start and 1 at the end.
    virtual void update(float t);
    /// Whether the action has nothing left to do.
    virtual bool isDone() const;

    /// The node the action currently acts on (null once stopped).
    Node* getTarget() const { return target_; }
    /// Replaces the current target without restarting.
    void setTarget(Node* target) { target_ = target; }
    /// The node the action was last started on.
    Node* getOriginalTarget() const { return originalTarget_; }
    /// Tags let a node find and stop its actions.
    void setTag(int tag) { tag_ = tag; }
    /// The tag, INVALID_TAG by default.
    int getTag() const { return tag_; }

    /// Whether this action, or the action that drives it, was removed from the manager in the
    /// middle of its run; composite actions check it after every callback of their members.
    bool isCancelled() const;

protected:
    /// The number of times the action was started; composites compare it across their members'
    /// callbacks to notice that a callback restarted them.
    unsigned getRunCount() const { return runs_; }
    /// Whether the run numbered `run` was cancelled or replaced by a new run.
    bool isInterrupted(unsigned run) const { return run != runs_ || isCancelled(); }
    /// Records that `driver` runs `member` (a sequence, spawn, repeat or ease over its members).
    static void setDriver(Action* member, Action* driver);
    /// Forgets `driver` as the driver of `member` (when the driver dies before the member).
    static void releaseDriver(Action* member, const Action* driver);

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    friend class ActionManager;

    int tag_ = INVALID_TAG;
    // The composite that runs this action as a member; a raw pointer because the composite
    // owns the member, and it is cleared when the composite dies first.
    Action* driver_ = nullptr;
    // Manager bookkeeping: whether the action runs in the manager and on which node, and
    // whether it was removed during its run.
    bool managed_ = false;
    bool cancelled_ = false;
    Node* managedTarget_ = nullptr;
    unsigned runs_ = 0;
};

}  // namespace engine
