#pragma once
#include "actions/ActionInterval.h"

namespace engine {

/// Moves a ProgressTimer's percentage from one fixed value to another, ending exactly on it; the
/// bar clamps values beyond 0..100.
class ProgressFromTo : public ActionInterval {
public:
    /// Goes from `from` to `to` percent over `duration` seconds.
    static ProgressFromTo* create(float duration, float from, float to);
    /// Set-up for create().
    bool init(float duration, float from, float to);

    /// Sets the bar's percentage for the progress t.
    void update(float t) override;
    /// A fresh copy with the same values.
    ProgressFromTo* clone() const override;
    /// The same run backwards.
    ProgressFromTo* reverse() const override;

protected:
    float from_ = 0;
    float to_ = 0;
};

}  // namespace engine
