/*
 * Lets time pass without touching the target; having no direction, it reverses into a wait of
 * equal length.
 */
#include "actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float seconds) { return createAutoreleased<DelayTime>(seconds); }

void DelayTime::update(float) {}

DelayTime* DelayTime::clone() const { return create(getDuration()); }

DelayTime* DelayTime::reverse() const { return create(getDuration()); }

}  // namespace engine
