#pragma once
#include "actions/ActionInterval.h"
#include "base/Ref.h"
#include "scene/Node.h"

/// The zero-length actions that set one value of their target when they start (its tag, its
/// local or its global z order). `Derived` supplies `apply(target)`.
template <class Derived>
class ValueSetAction : public engine::ActionInterval {
public:
    /// An action that sets the value to `value`.
    static Derived* create(const unsigned& value) { return engine::createAutoreleased<Derived>(value); }

    /// Sets the value on the target.
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        if (target) static_cast<Derived*>(this)->apply(*target);
    }

    /// The value this action sets.
    virtual unsigned getFileName() const { return value; }
    /// Keeps the value; always succeeds.
    virtual bool init(const unsigned& v) {
        value = v;
        return true;
    }

protected:
    unsigned value = 0;
};
