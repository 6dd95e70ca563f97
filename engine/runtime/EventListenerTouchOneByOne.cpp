/*
 * Creates listeners marked TOUCH_ONE_BY_ONE, the type a touch down selects before casting to this
 * class.
 */
#include "runtime/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

}  // namespace engine
