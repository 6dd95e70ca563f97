#include "actions/Spawn.h"

#include "actions/DelayTime.h"
#include "actions/Sequence.h"

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    double longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        actions_.emplace_back(action);
        if (action->getExactDuration() > longest) longest = action->getExactDuration();
    }
    running_.assign(actions_.size(), false);
    setExactDuration(longest);
    return true;
}

Spawn::~Spawn() {
    for (auto& action : actions_) releaseDriver(action.get(), this);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    running_.assign(actions_.size(), false);
    const unsigned run = getRunCount();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        setDriver(actions_[i].get(), this);
        running_[i] = true;
        actions_[i]->startWithTarget(target);
        if (isInterrupted(run)) return;
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        running_[i] = false;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) { advanceTo(t >= 1 ? getExactDuration() : t * getExactDuration()); }

void Spawn::advanceTo(double seconds) {
    elapsed_ = seconds;
    // A member's callback may remove or restart this spawn: then this call does no more.
    const unsigned run = getRunCount();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i]) continue;
        FiniteTimeAction* action = actions_[i].get();
        const double length = action->getExactDuration();
        if (seconds < length) {
            action->advanceTo(seconds > 0 ? seconds : 0.0);
            if (isInterrupted(run)) return;
            continue;
        }
        action->advanceTo(length);
        if (isInterrupted(run)) return;
        running_[i] = false;
        action->stop();
        if (isInterrupted(run)) return;
    }
}

Spawn* Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& action : actions_) {
        FiniteTimeAction* copy = action->clone();
        if (!copy) return nullptr;
        copies.emplace_back(copy);
    }
    std::vector<FiniteTimeAction*> list;
    for (auto& copy : copies) list.push_back(copy.get());
    return create(list);
}

Spawn* Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (const auto& action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        const double wait = getExactDuration() - action->getExactDuration();
        if (wait > 0) back = Sequence::createWithTwoActions(DelayTime::create(static_cast<float>(wait)), back);
        reversed.emplace_back(back);
    }
    std::vector<FiniteTimeAction*> list;
    for (auto& back : reversed) list.push_back(back.get());
    return create(list);
}

}  // namespace engine
