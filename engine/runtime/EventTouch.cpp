/*
 * Tags the event as TOUCH and wraps the touch in a one-element list.
 */
#include "runtime/EventTouch.h"

namespace engine {

EventTouch::EventTouch(EventCode code, Touch* touch) : Event(Type::TOUCH), code_(code), touches_{touch} {}

}  // namespace engine
