#pragma once
#include "actions/ActionEase.h"

namespace engine {

/// Back easing out: the action overshoots its end a little and settles back.
class EaseBackOut : public ActionEase {
public:
    /// `action` with this easing; null when `action` is null.
    static EaseBackOut* create(ActionInterval* action);

    /// The eased progress for `t`.
    float ease(float t) const override;
    /// A fresh copy that has not started.
    EaseBackOut* clone() const override;
    /// The reversed inner action with the mirrored easing.
    ActionEase* reverse() const override;
};

}  // namespace engine
