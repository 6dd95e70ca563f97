#pragma once
#include "actions/RepeatingAction.h"

namespace engine {

/// Runs its inner action again and again until removed; it never ends by itself. An inner
/// action of no length (a callback, say) runs once per step, that is once per frame.
class RepeatForever : public RepeatingAction {
public:
    /// `action` repeated without end; null when `action` is null.
    static RepeatForever* create(FiniteTimeAction* action);

    /// Keeps the inner action; false when it is null.
    bool init(FiniteTimeAction* action) { return initCycles(action, FOREVER); }

    /// Never: only removal ends it.
    bool isDone() const override;
    /// A fresh copy that has not started.
    RepeatForever* clone() const override;
    /// The action that undoes this one (null when a member has none).
    RepeatForever* reverse() const override;
};

}  // namespace engine
