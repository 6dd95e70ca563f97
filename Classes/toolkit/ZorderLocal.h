#pragma once
#include "toolkit/ValueSetAction.h"

/// A zero-length action that sets its target's local z order when it starts.
class ZorderLocal : public ValueSetAction<ZorderLocal> {
public:
    /// Writes the value into `target`.
    void apply(engine::Node& target);
};
