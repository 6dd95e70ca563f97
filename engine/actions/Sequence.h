#pragma once
#include <cstddef>
#include <vector>

#include "actions/CompositeAction.h"

namespace engine {

/// Runs its members one after the other. Moving past a member gives it update(1) and then
/// stop(); several members of no length in a row all run in the same step. Member times are
/// kept in double, so a member after a long repeat starts exactly on time.
class Sequence : public CompositeAction {
public:
    /// A sequence of the listed actions; a null argument ends the list (`create(a, b, nullptr)`).
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(untilNull({first, member(more)...}));
    }
    /// A sequence of `actions` in order (null entries are skipped).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    /// A sequence of two actions.
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    /// Keeps the members (null entries are skipped); always succeeds.
    bool init(const std::vector<FiniteTimeAction*>& actions);

    /// Starts the first member.
    void startWithTarget(Node* target) override;
    /// Moves past the members that end by `seconds` and advances the current one.
    void advanceTo(double seconds) override;
    /// Goes to the time `t` x duration; an eased `t` beyond 0..1 carries the first or last
    /// member past its start or end.
    void update(float t) override;
    /// A fresh copy that has not started.
    Sequence* clone() const override;
    /// The action that undoes this one (null when a member has none).
    Sequence* reverse() const override;

private:
    // When member `i` starts: the end of the one before it.
    double memberStart(std::size_t i) const { return i ? memberEnd(i - 1) : 0.0; }

    std::size_t current_ = 0;
};

}  // namespace engine
