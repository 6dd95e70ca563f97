#pragma once
#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {

/// The base of the easings: runs an inner action over the same time with its progress reshaped
/// by ease(). The inner action starts and stops with the easing.
class ActionEase : public ActionInterval {
public:
    /// Keeps `action` and takes its duration; false when it is null.
    bool init(ActionInterval* action);
    ~ActionEase() override;

    /// Starts the inner action on the same target.
    void startWithTarget(Node* target) override;
    /// Stops the inner action, then this one.
    void stop() override;
    /// Hands the eased progress to the inner action.
    void update(float t) override;

    /// The eased action.
    ActionInterval* getInnerAction() const { return inner_.get(); }
    /// The reshaped progress for the linear progress `t` (0 and 1 are kept exactly).
    virtual float ease(float t) const = 0;

protected:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
