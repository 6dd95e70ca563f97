/*
 * Supplies the endless case of RepeatingAction, which does the cycling.
 */
#include "actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::isDone() const { return false; }

RepeatForever* RepeatForever::clone() const { return create(getInnerAction()->clone()); }

// With no inner reverse, initCycles() gets null and returns false.
RepeatForever* RepeatForever::reverse() const { return create(getInnerAction()->reverse()); }

}  // namespace engine
