#pragma once
#include <cstdint>

#include "actions/ActionInterval.h"

namespace engine {

/// Changes the target's opacity (0..255) to a value; visibility is not touched. Values in
/// between are rounded towards the starting opacity, so the end value is reached only when the
/// fade ends (scenes test exact opacities).
class FadeTo : public ActionInterval {
public:
    /// A fade to `opacity` over `seconds`.
    static FadeTo* create(float seconds, std::uint8_t opacity);

    /// Sets the time and end opacity; always succeeds.
    bool init(float seconds, std::uint8_t opacity);
    /// Reads the target's opacity as the starting value.
    void startWithTarget(Node* target) override;
    /// Sets the opacity for progress `t`.
    void update(float t) override;
    /// A fresh copy that has not started.
    FadeTo* clone() const override;

protected:
    std::uint8_t end_ = 255;
    std::uint8_t start_ = 255;
};

}  // namespace engine
