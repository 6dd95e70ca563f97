#pragma once
#include "toolkit/ValueSetAction.h"

/// A zero-length action that sets its target's tag when it starts.
class TagChange : public ValueSetAction<TagChange> {
public:
    /// Writes the value into `target`.
    void apply(engine::Node& target);
};
