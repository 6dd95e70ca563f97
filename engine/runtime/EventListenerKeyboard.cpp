/*
 * Creates listeners marked KEYBOARD, the type dispatchKey selects before casting to this class.
 */
#include "runtime/EventListenerKeyboard.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}

}  // namespace engine
