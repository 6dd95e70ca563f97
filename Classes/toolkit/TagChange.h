#pragma once
#include "actions/ActionInterval.h"

/// A zero-length action that sets its target's tag when it starts.
class TagChange : public engine::ActionInterval {
public:
    /// An action that sets the tag to `value`.
    static TagChange* create(const unsigned& value);
    ~TagChange() override;

    /// Sets the target's tag.
    void startWithTarget(engine::Node* target) override;

    /// The tag this action sets.
    virtual unsigned getFileName() const;
    /// Keeps the value; always succeeds.
    virtual bool init(const unsigned& value);

private:
    unsigned value = 0;
};
