#pragma once
#include <functional>

#include "runtime/EventKeyboard.h"
#include "runtime/EventListener.h"

namespace engine {

/// Hears every key while its node runs; keys are never swallowed.
class EventListenerKeyboard : public EventListener {
public:
    /// A new autoreleased listener with no callbacks.
    static EventListenerKeyboard* create();
    EventListenerKeyboard();
    /// Set-up for create(); always succeeds.
    bool init() { return true; }

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
