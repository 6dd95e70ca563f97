#include "actions/Sequence.h"

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create(std::vector<FiniteTimeAction*>{one, two});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double end = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        actions_.emplace_back(action);
        end += action->getExactDuration();
        ends_.push_back(end);
    }
    setExactDuration(end);
    return true;
}

Sequence::~Sequence() {
    for (auto& action : actions_) releaseDriver(action.get(), this);
}

void Sequence::startCurrent() {
    FiniteTimeAction* action = actions_[current_].get();
    setDriver(action, this);
    currentRunning_ = true;
    action->startWithTarget(target_);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentRunning_ = false;
    if (!actions_.empty()) startCurrent();
}

void Sequence::stop() {
    if (currentRunning_ && current_ < actions_.size()) {
        currentRunning_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) { advanceTo(t >= 1 ? getExactDuration() : t * getExactDuration()); }

void Sequence::advanceTo(double seconds) {
    elapsed_ = seconds;
    // A member's callback may remove or restart this sequence: then this call does no more.
    const unsigned run = getRunCount();
    while (current_ < actions_.size()) {
        if (!currentRunning_) {
            startCurrent();
            if (isInterrupted(run)) return;
        }
        FiniteTimeAction* action = actions_[current_].get();
        if (seconds < ends_[current_]) {
            double local = seconds - (current_ ? ends_[current_ - 1] : 0.0);
            action->advanceTo(local > 0 ? local : 0.0);
            return;
        }
        action->advanceTo(action->getExactDuration());
        if (isInterrupted(run)) return;
        currentRunning_ = false;
        action->stop();
        if (isInterrupted(run)) return;
        ++current_;
    }
}

Sequence* Sequence::clone() const {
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

Sequence* Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;
        reversed.emplace_back(back);
    }
    std::vector<FiniteTimeAction*> list;
    for (auto& back : reversed) list.push_back(back.get());
    return create(list);
}

}  // namespace engine
