#pragma once
#include "actions/ActionInstant.h"

namespace engine {

/// Makes the target visible.
class Show : public ActionInstant {
public:
    /// A new show action.
    static Show* create();

    /// Nothing to set; always succeeds.
    bool init() { return true; }
    /// Shows the target.
    void update(float t) override;
    /// A fresh copy that has not started.
    Show* clone() const override;
    /// The hide action.
    ActionInstant* reverse() const override;
};

}  // namespace engine
