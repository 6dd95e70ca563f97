#pragma once
#include "actions/ActionInstant.h"

namespace engine {

/// Removes the target from its parent, with clean-up (its actions and timers go too).
class RemoveSelf : public ActionInstant {
public:
    /// A new removal.
    static RemoveSelf* create();

    /// Nothing to set; always succeeds.
    bool init() { return true; }
    /// Removes the target (kept alive until this returns).
    void update(float t) override;
    /// A fresh copy that has not started.
    RemoveSelf* clone() const override;
    /// The same removal.
    RemoveSelf* reverse() const override;
};

}  // namespace engine
