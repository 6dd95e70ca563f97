#pragma once
#include <functional>

#include "actions/ActionInstant.h"

namespace engine {

/// Calls a function once. The function may do anything: stop actions (its own included), remove
/// nodes, run actions or switch scenes.
class CallFunc : public ActionInstant {
public:
    /// A call of `function`.
    static CallFunc* create(std::function<void()> function);

    /// Keeps the function; always succeeds.
    bool init(std::function<void()> function);
    /// Calls the function (the action stays alive while it runs).
    void update(float t) override;
    /// A fresh copy that has not started.
    CallFunc* clone() const override;
    /// The same call.
    CallFunc* reverse() const override;

private:
    std::function<void()> function_;
};

}  // namespace engine
