/*
 * Hides the target whatever the progress; reverse gives a Show even if the target was hidden
 * before.
 */
#include "actions/Hide.h"

#include "actions/Show.h"
#include "scene/Node.h"

namespace engine {

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

}  // namespace engine
