/*
 * Turns progress into elapsed seconds and leaves the counting of cycles to RepeatingAction.
 */
#include "actions/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>(action, times);
}

void Repeat::update(float t) { advanceTo(timeAt(t)); }

Repeat* Repeat::clone() const { return create(getInnerAction()->clone(), getTimes()); }

// A null inner reverse makes initCycles() return false.
Repeat* Repeat::reverse() const { return create(getInnerAction()->reverse(), getTimes()); }

}  // namespace engine
