#pragma once
#include <vector>

#include "runtime/Event.h"

namespace engine {

class Touch;

/// A phase of one touch.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    /// Phase `code` of `touch`.
    EventTouch(EventCode code, Touch* touch);

    /// The phase.
    EventCode getEventCode() const { return code_; }
    /// The touches of this event (one: touches are delivered one by one).
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    EventCode code_;
    std::vector<Touch*> touches_;
};

}  // namespace engine
