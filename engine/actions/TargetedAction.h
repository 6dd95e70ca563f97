#pragma once
#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {

class Node;

/// Runs an action on another node than the one it was run on (useful inside a sequence). The
/// other node is kept alive while this action exists.
class TargetedAction : public ActionInterval {
public:
    /// `action` run on `target`; null when either is null.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);

    /// Keeps the node and the action; false when either is null.
    bool init(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;

    /// Starts the inner action on the other node.
    void startWithTarget(Node* target) override;
    /// Stops the inner action, then this one.
    void stop() override;
    /// Hands the progress to the inner action.
    void update(float t) override;
    /// Hands the time to the inner action.
    void advanceTo(double seconds) override;
    /// A fresh copy that has not started.
    TargetedAction* clone() const override;
    /// The action that undoes this one (null when a member has none).
    TargetedAction* reverse() const override;

    /// The node the inner action runs on.
    Node* getForcedTarget() const { return forced_.get(); }

private:
    RefPtr<Node> forced_;
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
