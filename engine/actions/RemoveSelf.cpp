/*
 * Detaches the target from its parent in a single step.
 */
#include "actions/RemoveSelf.h"

#include "base/RefPtr.h"
#include "scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create() { return createAutoreleased<RemoveSelf>(); }

void RemoveSelf::update(float) {
    if (!target_) return;
    // Clean-up drops the target's actions, so these references keep both objects alive during the
    // call.
    RefPtr<RemoveSelf> keepAction(this);
    RefPtr<Node> keepTarget(target_);
    keepTarget->removeFromParentAndCleanup(true);
}

RemoveSelf* RemoveSelf::clone() const { return create(); }

RemoveSelf* RemoveSelf::reverse() const { return create(); }

}  // namespace engine
