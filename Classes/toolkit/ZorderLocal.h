#pragma once
#include "actions/ActionInterval.h"

/// A zero-length action that sets its target's local z order when it starts.
class ZorderLocal : public engine::ActionInterval {
public:
    /// An action that sets the local z order to `value`.
    static ZorderLocal* create(const unsigned& value);
    ~ZorderLocal() override;

    /// Sets the target's local z order.
    void startWithTarget(engine::Node* target) override;

    /// The local z order this action sets.
    virtual unsigned getFileName() const;
    /// Keeps the value; always succeeds.
    virtual bool init(const unsigned& value);

private:
    unsigned value = 0;
};
