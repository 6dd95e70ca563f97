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

void Spawn::update(float t) {
    const double total = getExactDuration();
    if (!(t < 0 || t > 1) || !(total > 0)) {
        advanceTo(timeAt(t));
        return;
    }
    // Easing past an end moves each member on as it would move a lone action; members that end
    // before the spawn, or have no length, end as usual.
    const unsigned run = getRunCount();
    const auto& actions = getActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!isMemberRunning(i)) continue;
        const double length = actions[i]->getExactDuration();
        if (!(length > 0) || (t > 1 && length < total)) {
            if (!finishMember(i, run)) return;
            continue;
        }
        actions[i]->update(static_cast<float>(t * total / length));
        if (isInterrupted(run)) return;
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
