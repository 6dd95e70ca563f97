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
            double local = seconds - memberStart(current_);
            actions[current_]->advanceTo(local > 0 ? local : 0.0);
            return;
        }
        if (!finishMember(current_, run)) return;
        ++current_;
    }
}

void Sequence::update(float t) {
    const auto& actions = getActions();
    const double total = getExactDuration();
    if ((t < 0 || t > 1) && total > 0) {
        // Easing past an end moves the outer member of some length on as it would move a lone
        // action: before the start the first one (after the members of no length, which end at
        // once), beyond the end the last one, unless members of no length follow it.
        const std::size_t last = actions.size() - 1;
        const double start = t < 0 ? 0.0 : memberStart(last);
        if (t < 0 || memberEnd(last) > start) {
            const unsigned run = getRunCount();
            auto reached = [&] {
                return current_ < actions.size() && isMemberRunning(current_) && memberStart(current_) == start &&
                       memberEnd(current_) > start;
            };
            if (!reached()) {
                advanceTo(start);
                if (isInterrupted(run) || !reached()) return;
            }
            const double length = memberEnd(current_) - start;
            actions[current_]->update(static_cast<float>((t * total - start) / length));
            return;
        }
    }
    advanceTo(timeAt(t));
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
