#pragma once
#include <cstddef>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {

/// Runs its members together; it lasts as long as the longest. Each member gets update(1) and
/// stop() at its own end, so a shorter member stops before the spawn does.
class Spawn : public ActionInterval {
public:
    /// A spawn of the listed actions; a null argument ends the list (`create(a, b, nullptr)`).
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        std::vector<FiniteTimeAction*> list{first, member(more)...};
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) {
                list.resize(i);
                break;
            }
        return create(list);
    }
    /// A spawn of `actions` (null entries are skipped).
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    /// A spawn of two actions.
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    /// Keeps the members (null entries are skipped); always succeeds.
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    /// Starts every member.
    void startWithTarget(Node* target) override;
    /// Stops the members still running, then this action.
    void stop() override;
    /// Goes to the time `t` x duration.
    void update(float t) override;
    /// Ends the members whose time is up and advances the others.
    void advanceTo(double seconds) override;
    /// A fresh copy that has not started.
    Spawn* clone() const override;
    /// Reverses every member; shorter members wait first so that all of them end together.
    Spawn* reverse() const override;

    /// The members.
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

private:
    static FiniteTimeAction* member(FiniteTimeAction* action) { return action; }

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> running_;
};

}  // namespace engine
