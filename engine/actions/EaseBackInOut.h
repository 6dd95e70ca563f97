#pragma once
#include "actions/ActionEase.h"

namespace engine {

/// Back easing in and out: a pull-back at the start and an overshoot at the end.
class EaseBackInOut : public ActionEase {
public:
    /// `action` with this easing; null when `action` is null.
    static EaseBackInOut* create(ActionInterval* action);

    /// The eased progress for `t`.
    float ease(float t) const override;
    /// A fresh copy that has not started.
    EaseBackInOut* clone() const override;
    /// The reversed inner action with the mirrored easing.
    ActionEase* reverse() const override;
};

}  // namespace engine
