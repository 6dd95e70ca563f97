#pragma once
#include <vector>

#include "actions/CompositeAction.h"

namespace engine {

/// Runs its members together; it lasts as long as the longest. Each member gets update(1) and
/// stop() at its own end, so a shorter member stops before the spawn does.
class Spawn : public CompositeAction {
public:
    /// A spawn of the listed actions; a null argument ends the list (`create(a, b, nullptr)`).
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(untilNull({first, member(more)...}));
    }
    /// A spawn of `actions` (null entries are skipped).
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    /// A spawn of two actions.
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    /// Keeps the members (null entries are skipped); always succeeds.
    bool init(const std::vector<FiniteTimeAction*>& actions);

    /// Starts every member.
    void startWithTarget(Node* target) override;
    /// Ends the members whose time is up and advances the others.
    void advanceTo(double seconds) override;
    /// Goes to the time `t` x duration; an eased `t` beyond 0..1 carries the members past
    /// their start, and those that end with the spawn past their end.
    void update(float t) override;
    /// A fresh copy that has not started.
    Spawn* clone() const override;
    /// Reverses every member; shorter members wait first so that all of them end together.
    Spawn* reverse() const override;
};

}  // namespace engine
