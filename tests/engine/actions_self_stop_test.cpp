// A callback that stops the actions of its own node, the action running that very callback
// included: an endless check that ends its own task, the last step of an endless cycle, a
// callback inside a spawn. The callback returns safely, nothing of the stopped actions runs
// again, and what the callback starts on the same node runs from the next frame.
#include <functional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "actions_probe.h"

namespace engine::actionstest {
namespace {

constexpr int kRunningTag = 7;

TEST_F(ActionsTest, ACallbackStopsTheActionThatRunsIt) {
    using Wrap = std::function<Action*(Journal&, FiniteTimeAction* callback)>;
    using Stop = std::function<void(Node*, Action* running)>;
    struct WrapCase {
        const char* name;
        Wrap wrap;
    };
    struct StopCase {
        const char* name;
        Stop stop;
    };
    const std::vector<WrapCase> wraps = {
        {"the endless per-frame check", [](Journal&, FiniteTimeAction* cb) { return RepeatForever::create(cb); }},
        {"the last step of an endless cycle",
         [](Journal& j, FiniteTimeAction* cb) {
             return RepeatForever::create(
                 Sequence::create(Probe::create(&j, "A", 0.05f), Probe::create(&j, "B", 0.05f), cb, nullptr));
         }},
        {"a step inside a spawn inside a sequence",
         [](Journal& j, FiniteTimeAction* cb) {
             return Sequence::create(Spawn::create(Probe::create(&j, "A", 0.05f),
                                                   Sequence::create(DelayTime::create(0.02f), cb, nullptr), nullptr),
                                     Probe::create(&j, "B", 0.05f), nullptr);
         }},
    };
    const std::vector<StopCase> stops = {
        {"stop all of the node's actions", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stop the running action itself", [](Node* n, Action* running) { n->stopAction(running); }},
        {"stop it by its tag", [](Node* n, Action*) { n->stopActionByTag(kRunningTag); }},
    };

    for (const auto& w : wraps) {
        for (const auto& s : stops) {
            SCOPED_TRACE(std::string(w.name) + ", " + s.name);
            journal.events.clear();
            node->stopAllActions();
            int calls = 0;
            Action* running = nullptr;
            RefPtr<Probe> fresh;
            auto* callback = CallFunc::create([&] {
                ++calls;
                s.stop(node.get(), running);
                // The task end goes on with the same node: a new action of its own.
                fresh = Probe::create(&journal, "F", 0.05f);
                node->runAction(fresh.get());
            });
            running = w.wrap(journal, callback);
            running->setTag(kRunningTag);
            RefPtr<Action> keep(running);
            node->runAction(running);
            frames(20);
            EXPECT_EQ(calls, 1) << "the stopped action never runs its callback again";
            ASSERT_TRUE(fresh);
            EXPECT_EQ(fresh->starts, 1);
            EXPECT_EQ(fresh->stops, 1) << "the action started in the callback runs to its end";
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
            const std::string all = journal.str();
            const std::string after = all.substr(all.find("F+"));
            EXPECT_EQ(after.find("A+"), std::string::npos) << "no new cycle: " << all;
            EXPECT_EQ(after.find("B+"), std::string::npos) << "no later step: " << all;
        }
    }
}

TEST_F(ActionsTest, ACallbackStoppingItsNodeAlsoEndsTheNodesOtherActions) {
    // The heart monitor's cycle swaps pictures by actions of their own on the same node.
    Probe* swap = Probe::create(&journal, "S", 1.0f);
    RefPtr<Probe> keepSwap(swap);
    int cycles = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                                               if (++cycles == 2) node->stopAllActions();
                                                           }),
                                                           nullptr)));
    node->runAction(swap);
    frames(30);
    EXPECT_EQ(cycles, 2);
    EXPECT_EQ(swap->stops, 0) << "removed, not stopped, as any stop-all does";
    const int updates = swap->updates;
    frames(5);
    EXPECT_EQ(swap->updates, updates);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine::actionstest
