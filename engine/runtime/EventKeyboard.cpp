/*
 * Builds key events, marking the base event as KEYBOARD.
 */
#include "runtime/EventKeyboard.h"

namespace engine {

EventKeyboard::EventKeyboard(KeyCode keyCode, bool pressed)
    : Event(Type::KEYBOARD), keyCode_(keyCode), pressed_(pressed) {}

}  // namespace engine
