#pragma once
#include "actions/ActionInstant.h"

namespace engine {

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    /// A new hide action.
    static Hide* create();

    /// Nothing to set; always succeeds.
    bool init() { return true; }
    /// Hides the target.
    void update(float t) override;
    /// A fresh copy that has not started.
    Hide* clone() const override;
    /// The show action.
    ActionInstant* reverse() const override;
};

}  // namespace engine
