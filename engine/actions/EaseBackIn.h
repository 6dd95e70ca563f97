#pragma once
#include "actions/ActionEase.h"

namespace engine {

/// Back easing in: the action first pulls back a little, then runs to its end.
class EaseBackIn : public ActionEase {
public:
    /// `action` with this easing; null when `action` is null.
    static EaseBackIn* create(ActionInterval* action);

    /// The eased progress for `t`.
    float ease(float t) const override;
    /// A fresh copy that has not started.
    EaseBackIn* clone() const override;
    /// The reversed inner action with the mirrored easing.
    ActionEase* reverse() const override;
};

}  // namespace engine
