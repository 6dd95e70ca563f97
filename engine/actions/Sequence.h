#pragma once
#include <cstddef>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {

/// Runs its members one after the other. Moving past a member gives it update(1) and then
/// stop(); several members of no length in a row all run in the same step. Member times are
/// kept in double, so a member after a long repeat starts exactly on time.
class Sequence : public ActionInterval {
public:
    /// A sequence of the listed actions; a null argument ends the list (`create(a, b, nullptr)`).
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        std::vector<FiniteTimeAction*> list{first, member(more)...};
        for (std::size_t i = 0; i < list.size(); ++i)
            if (!list[i]) {
                list.resize(i);
                break;
            }
        return create(list);
    }
    /// A sequence of `actions` in order (null entries are skipped).
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    /// A sequence of two actions.
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    /// Keeps the members (null entries are skipped); always succeeds.
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    /// Starts the first member.
    void startWithTarget(Node* target) override;
    /// Stops the member still running, then this action.
    void stop() override;
    /// Goes to the time `t` x duration.
    void update(float t) override;
    /// Moves past the members that end by `seconds` and advances the current one.
    void advanceTo(double seconds) override;
    /// A fresh copy that has not started.
    Sequence* clone() const override;
    /// The action that undoes this one (null when a member has none).
    Sequence* reverse() const override;

    /// The members in order.
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

private:
    static FiniteTimeAction* member(FiniteTimeAction* action) { return action; }
    void startCurrent();

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // end of each member, seconds after the start
    std::size_t current_ = 0;
    bool currentRunning_ = false;
};

}  // namespace engine
