#pragma once
#include "actions/ActionInterval.h"

namespace engine {

/// Waits; a busy mark or a pause inside a sequence.
class DelayTime : public ActionInterval {
public:
    /// A wait of `seconds`.
    static DelayTime* create(float seconds);

    /// Sets the wait; always succeeds.
    bool init(float seconds) { return initWithDuration(seconds); }
    /// Does nothing: the time passing is the point.
    void update(float t) override;
    /// A fresh copy that has not started.
    DelayTime* clone() const override;
    /// Another wait of the same length.
    DelayTime* reverse() const override;
};

}  // namespace engine
