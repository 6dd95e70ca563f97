#include "actions/Spawn.h"

#include "actions/DelayTime.h"
#include "actions/Sequence.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    initMembers(actions, false);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    const unsigned run = getRunCount();
    for (std::size_t i = 0; i < getActions().size(); ++i) {
        startMember(i);
        if (isInterrupted(run)) return;
    }
}

void Spawn::advanceTo(double seconds) {
    elapsed_ = seconds;
    // A member's callback may remove or restart this spawn: then this call does no more.
    const unsigned run = getRunCount();
    const auto& actions = getActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!isMemberRunning(i)) continue;
        FiniteTimeAction* action = actions[i].get();
        if (seconds < action->getExactDuration()) {
            action->advanceTo(seconds > 0 ? seconds : 0.0);
            if (isInterrupted(run)) return;
            continue;
        }
        if (!finishMember(i, run)) return;
    }
}

Spawn* Spawn::clone() const {
    auto copies = copyMembers(&FiniteTimeAction::clone);
    return copies ? create(*copies) : nullptr;
}

Spawn* Spawn::reverse() const {
    auto backs = copyMembers(&FiniteTimeAction::reverse);
    if (!backs) return nullptr;
    // Shorter members wait first, so that every reversed member ends with the spawn.
    for (std::size_t i = 0; i < backs->size(); ++i) {
        const double wait = getExactDuration() - getActions()[i]->getExactDuration();
        if (wait > 0)
            (*backs)[i] = Sequence::createWithTwoActions(DelayTime::create(static_cast<float>(wait)), (*backs)[i]);
    }
    return create(*backs);
}

}  // namespace engine
