#pragma once
#include "actions/FadeTo.h"

namespace engine {

/// Fades the target's opacity to 255 (it does not make a hidden node visible).
class FadeIn : public FadeTo {
public:
    /// A fade to 255 over `seconds`.
    static FadeIn* create(float seconds);

    /// Sets the time; always succeeds.
    bool init(float seconds) { return FadeTo::init(seconds, 255); }
    /// A fresh copy that has not started.
    FadeIn* clone() const override;
    /// A fade out over the same time.
    FadeTo* reverse() const override;
};

}  // namespace engine
