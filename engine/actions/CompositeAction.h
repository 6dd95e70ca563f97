#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/RefPtr.h"

namespace engine {

/// The base of Sequence and Spawn: keeps the members and when each of them ends, runs each of
/// them under this action (so that a member's callback removing or restarting it is noticed)
/// and knows which of them are running, so that stopping it stops those.
class CompositeAction : public ActionInterval {
public:
    ~CompositeAction() override;

    /// Binds the target with no member running; subclasses then start the members due.
    void startWithTarget(Node* target) override;
    /// Stops the members still running, then this action.
    void stop() override;

    /// The members in order.
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return actions_; }

protected:
    /// Lets `create(a, b, nullptr)` take any action pointers and a bare null alike.
    static FiniteTimeAction* member(FiniteTimeAction* action) { return action; }
    /// `list` up to its first null entry, the end mark of `create(a, b, nullptr)`.
    static std::vector<FiniteTimeAction*> untilNull(std::vector<FiniteTimeAction*> list);

    /// Keeps the entries of `actions` that are not null as the members, end to end when
    /// `oneAfterAnother` and all from the start otherwise, and lasts until the last one ends.
    void initMembers(const std::vector<FiniteTimeAction*>& actions, bool oneAfterAnother);
    /// When member `i` ends, in seconds after the start (member times are kept in double, so
    /// a member after a long repeat starts exactly on time).
    double memberEnd(std::size_t i) const { return members_[i].end; }
    /// Whether member `i` was started and has not been stopped since.
    bool isMemberRunning(std::size_t i) const { return members_[i].running; }
    /// Starts member `i` on the target.
    void startMember(std::size_t i);
    /// Advances member `i` to its end and stops it; false when a callback removed or restarted
    /// this action meanwhile.
    bool finishMember(std::size_t i, unsigned run);
    /// What `copy` (clone or reverse) makes of each member, last member first when `lastFirst`;
    /// nothing when a member has no such copy.
    std::optional<std::vector<FiniteTimeAction*>> copyMembers(FiniteTimeAction* (FiniteTimeAction::*copy)() const,
                                                              bool lastFirst = false) const;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // Kept apart from actions_, whose type getActions() fixes; a member's end and mark sit
    // together, as each step reads both.
    struct MemberState {
        double end = 0;
        bool running = false;
    };
    std::vector<MemberState> members_;
};

}  // namespace engine
