#pragma once
#include "actions/Action.h"

namespace engine {

/// An action with a known length in seconds: an instant (0) or an interval.
class FiniteTimeAction : public Action {
public:
    /// The length in seconds.
    float getDuration() const { return static_cast<float>(duration_); }
    /// Sets the length (negative or not-a-number lengths become 0).
    void setDuration(float seconds) { setExactDuration(seconds); }
    /// The length at full precision; composites sum and multiply the lengths of their members
    /// in double, so long repeats keep exact timing.
    double getExactDuration() const { return duration_; }

    /// Puts the action at `seconds` after its start. Composites pass double-precision time
    /// down to their members through it; any other action gets the matching progress
    /// (`seconds / duration`, clamped to 0..1, and 1 for a zero length) through update().
    virtual void advanceTo(double seconds);

    /// Null here; subclasses that can be copied override it.
    FiniteTimeAction* clone() const override;
    /// Null here; subclasses with a reverse override it.
    FiniteTimeAction* reverse() const override;

protected:
    /// Sets the length at full precision (negative or not-a-number lengths become 0).
    void setExactDuration(double seconds);
    /// The progress at `seconds` after the start.
    float progressAt(double seconds) const;
    /// The time, in seconds after the start, of the progress `t`, within 0 and the whole length.
    double timeAt(float t) const { return t >= 1 ? duration_ : (t > 0 ? t * duration_ : 0.0); }

private:
    double duration_ = 0;
};

}  // namespace engine
