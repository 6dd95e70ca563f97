/*
 * Switches the target's visibility on, with Hide as the reverse.
 */
#include "actions/Show.h"

#include "actions/Hide.h"
#include "scene/Node.h"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Show* Show::clone() const { return create(); }

// Returns the base type, as a Hide is no Show.
ActionInstant* Show::reverse() const { return Hide::create(); }

}  // namespace engine
