/*
 * Keeps the shared bookkeeping of actions that run other actions. initMembers fills two parallel
 * lists, the members and their end times with running marks, and one index serves both. Starting,
 * finishing and stopping a member keep its mark in step, so that stop reaches just the members
 * under way.
 */
#include "actions/CompositeAction.h"

namespace engine {

std::vector<FiniteTimeAction*> CompositeAction::untilNull(std::vector<FiniteTimeAction*> list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i]) {
            // Cuts at the first null even if entries follow: {a, b, null, c} becomes {a, b}.
            list.resize(i);
            break;
        }
    return list;
}

void CompositeAction::initMembers(const std::vector<FiniteTimeAction*>& actions, bool oneAfterAnother) {
    actions_.reserve(actions.size());
    members_.reserve(actions.size());
    double last = 0, longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        actions_.emplace_back(action);
        // Lengths 2, 0.5 and 1 end at 2, 2.5 and 3.5 one after another, lasting 3.5; together they
        // end at 2, 0.5 and 1, lasting 2.
        const double end = oneAfterAnother ? last + action->getExactDuration() : action->getExactDuration();
        members_.push_back({end, false});
        last = end;
        if (end > longest) longest = end;
    }
    setExactDuration(longest);
}

CompositeAction::~CompositeAction() {
    for (auto& action : actions_) releaseDriver(action.get(), this);
}

void CompositeAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (MemberState& m : members_) m.running = false;
}

void CompositeAction::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!members_[i].running) continue;
        // Cleared before the call, so a nested stop of this action does not stop the member twice.
        members_[i].running = false;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

void CompositeAction::startMember(std::size_t i) {
    FiniteTimeAction* action = actions_[i].get();
    setDriver(action, this);
    // Marked before it starts, so a stop of this action from within the start reaches this member
    // too.
    members_[i].running = true;
    action->startWithTarget(target_);
}

bool CompositeAction::finishMember(std::size_t i, unsigned run) {
    FiniteTimeAction* action = actions_[i].get();
    action->advanceTo(action->getExactDuration());
    // Once interrupted, the marks may belong to another run, so they are left untouched.
    if (isInterrupted(run)) return false;
    members_[i].running = false;
    action->stop();
    return !isInterrupted(run);
}

std::optional<std::vector<FiniteTimeAction*>> CompositeAction::copyMembers(
    FiniteTimeAction* (FiniteTimeAction::*copy)() const, bool lastFirst) const {
    // The copies are autoreleased: they last until the composite made of them keeps them.
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (std::size_t k = 0; k < actions_.size(); ++k) {
        const FiniteTimeAction* action = actions_[lastFirst ? actions_.size() - 1 - k : k].get();
        FiniteTimeAction* made = (action->*copy)();
        // One member without a copy voids the whole result, rather than yielding a composite with
        // a gap.
        if (!made) return std::nullopt;
        copies.push_back(made);
    }
    return copies;
}

}  // namespace engine
