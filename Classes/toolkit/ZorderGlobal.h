#pragma once
#include "actions/ActionInterval.h"

/// A zero-length action that sets its target's global z order when it starts.
class ZorderGlobal : public engine::ActionInterval {
public:
    /// An action that sets the global z order to `value`.
    static ZorderGlobal* create(const unsigned& value);
    ~ZorderGlobal() override;

    /// Sets the target's global z order.
    void startWithTarget(engine::Node* target) override;

    /// The global z order this action sets.
    virtual unsigned getFileName() const;
    /// Keeps the value; always succeeds.
    virtual bool init(const unsigned& value);

private:
    unsigned value = 0;
};
