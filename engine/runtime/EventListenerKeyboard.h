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
    /// A listener with no callbacks.
    EventListenerKeyboard();
    /// Set-up for create(); always succeeds.
    bool init() { return true; }

    /// Called when a key goes down.
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    /// Called when a key comes up (the scenes' back key).
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
