#pragma once
#include "toolkit/ValueSetAction.h"

/// A zero-length action that sets its target's global z order when it starts.
class ZorderGlobal : public ValueSetAction<ZorderGlobal> {
public:
    /// Writes the value into `target`.
    void apply(engine::Node& target);
};
