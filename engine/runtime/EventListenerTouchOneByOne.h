#pragma once
#include <functional>

#include "runtime/EventListener.h"

namespace engine {

class Event;
class Touch;

/// Hears touches one at a time. A true `onTouchBegan` claims the touch: only claimers get its
/// moves and end. With swallowing on, a claim also hides the touch from the listeners below.
class EventListenerTouchOneByOne : public EventListener {
public:
    /// A new autoreleased listener with no callbacks.
    static EventListenerTouchOneByOne* create();
    /// A listener with no callbacks that does not swallow.
    EventListenerTouchOneByOne();
    /// Set-up for create(); always succeeds.
    bool init() { return true; }

    /// Whether a claim stops the touch from reaching listeners below.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    /// Whether claims are swallowed.
    bool isSwallowTouches() const { return swallow_; }

    /// A finger goes down; true claims the touch.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    /// A claimed finger moves.
    std::function<void(Touch*, Event*)> onTouchMoved;
    /// A claimed finger lifts.
    std::function<void(Touch*, Event*)> onTouchEnded;
    /// The system takes a claimed finger away (unbound: nothing is called).
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

}  // namespace engine
