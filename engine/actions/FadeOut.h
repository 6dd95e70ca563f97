#pragma once
#include "actions/FadeTo.h"

namespace engine {

/// Fades the target's opacity to 0 (it stays visible).
class FadeOut : public FadeTo {
public:
    /// A fade to 0 over `seconds`.
    static FadeOut* create(float seconds);

    /// Sets the time; always succeeds.
    bool init(float seconds) { return FadeTo::init(seconds, 0); }
    /// A fresh copy that has not started.
    FadeOut* clone() const override;
    /// A fade in over the same time.
    FadeTo* reverse() const override;
};

}  // namespace engine
