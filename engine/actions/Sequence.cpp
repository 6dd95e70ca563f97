#include "actions/Sequence.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    initMembers(actions, true);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    current_ = 0;
    if (!getActions().empty()) startMember(0);
}

void Sequence::advanceTo(double seconds) {
    elapsed_ = seconds;
    // A member's callback may remove or restart this sequence: then this call does no more.
    const unsigned run = getRunCount();
    const auto& actions = getActions();
    while (current_ < actions.size()) {
        if (!isMemberRunning(current_)) {
            startMember(current_);
            if (isInterrupted(run)) return;
        }
        if (seconds < memberEnd(current_)) {
            double local = seconds - (current_ ? memberEnd(current_ - 1) : 0.0);
            actions[current_]->advanceTo(local > 0 ? local : 0.0);
            return;
        }
        if (!finishMember(current_, run)) return;
        ++current_;
    }
}

Sequence* Sequence::clone() const {
    auto copies = copyMembers(&FiniteTimeAction::clone);
    return copies ? create(*copies) : nullptr;
}

Sequence* Sequence::reverse() const {
    auto backs = copyMembers(&FiniteTimeAction::reverse, true);
    return backs ? create(*backs) : nullptr;
}

}  // namespace engine
