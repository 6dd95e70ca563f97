// When the engine calls stop() on an action and when it does not; removal from callbacks.
#include <functional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "actions_probe.h"

namespace engine::actionstest {
namespace {

// Runs small action trees for a set number of frames and checks which of their members were
// started and stopped. In the table-driven test, probes write each start ("A+") and stop ("A-")
// into a journal, and in the expected strings the "!" mark shows up only where stop() reached a
// member midway. The later tests let callbacks remove actions, nodes or the whole scene while a
// tick is stepping them. They rest on the order of stepping: actions run in the order they were
// added, so what a callback removes early in a tick is not reached later in it.
enum class Removal { None, StopAll, ByTag, ByAction, Cleanup, ExplicitStop };

// One row of the table: an action tree, the moment and way it is removed, and the journal expected
// afterwards.
struct StopCase {
    const char* name;
    // Builds the tree inside the loop rather than in the table, as its probes must write to the
    // journal made for that case.
    std::function<FiniteTimeAction*(Journal&)> build;
    int framesBefore;  // frames run before the removal
    // With None the action is left to finish, and framesBefore is 0 in those rows.
    Removal removal;
    std::string expected;  // the journal after 60 more frames
};

// Set on every case's action, though only the ByTag removal looks it up.
constexpr int kTag = 77;

// The rule under test: stop() comes from completion, from a composite ending a member, or from an
// explicit call. Taking an action off its node leaves a started member without its "-".
TEST_F(ActionsTest, StopIsCalledOnCompletionAndByCompositesButNeverOnRemoval) {
    auto P = [](Journal& j, const char* name, float seconds) { return Probe::create(&j, name, seconds); };
    const std::vector<StopCase> cases = {
        {"a probe that completes", [&](Journal& j) { return P(j, "A", 0.1f); }, 0, Removal::None, "A+ A-"},
        {"removed by stop-all", [&](Journal& j) { return P(j, "A", 0.1f); }, 3, Removal::StopAll, "A+"},
        {"removed by tag", [&](Journal& j) { return P(j, "A", 0.1f); }, 3, Removal::ByTag, "A+"},
        {"removed as an action", [&](Journal& j) { return P(j, "A", 0.1f); }, 3, Removal::ByAction, "A+"},
        {"removed by the node's clean-up", [&](Journal& j) { return P(j, "A", 0.1f); }, 3, Removal::Cleanup, "A+"},
        {"removed before its first step", [&](Journal& j) { return P(j, "A", 0.1f); }, 0, Removal::StopAll, "A+"},
        {"sequence moves past each member",
         [&](Journal& j) { return Sequence::create(P(j, "A", 0.1f), P(j, "B", 0.1f), nullptr); }, 0, Removal::None,
         "A+ A- B+ B-"},
        {"sequence removed during its second member",
         [&](Journal& j) { return Sequence::create(P(j, "A", 0.1f), P(j, "B", 0.1f), nullptr); }, 9,
         Removal::StopAll, "A+ A- B+"},
        {"sequence removed by clean-up during its first member",
         [&](Journal& j) { return Sequence::create(P(j, "A", 0.1f), P(j, "B", 0.1f), nullptr); }, 3,
         Removal::Cleanup, "A+"},
        {"a stopped sequence stops its current member",
         [&](Journal& j) { return Sequence::create(P(j, "A", 0.1f), P(j, "B", 0.1f), nullptr); }, 3,
         Removal::ExplicitStop, "A+ A-!"},
        {"zero-length members that never set a duration",
         [&](Journal& j) {
             // A and B take no time, so both start and stop within the first step, before C begins
             // its three frames.
             return Sequence::create(Probe::createZero(&j, "A"), Probe::createZero(&j, "B"), P(j, "C", 0.05f),
                                     nullptr);
         },
         0, Removal::None, "A+ A- B+ B- C+ C-"},
        {"spawn stops the shorter member at its own end",
         [&](Journal& j) { return Spawn::create(P(j, "A", 0.1f), P(j, "B", 0.3f), nullptr); }, 0, Removal::None,
         "A+ B+ A- B-"},
        {"spawn removed after its shorter member ended",
         [&](Journal& j) { return Spawn::create(P(j, "A", 0.1f), P(j, "B", 0.3f), nullptr); }, 9, Removal::ByTag,
         "A+ B+ A-"},
        {"a stopped spawn stops the members still running",
         [&](Journal& j) { return Spawn::create(P(j, "A", 0.1f), P(j, "B", 0.3f), nullptr); }, 9,
         Removal::ExplicitStop, "A+ B+ A- B-!"},
        {"repeat stops at every cycle end", [&](Journal& j) { return Repeat::create(P(j, "A", 0.1f), 3); }, 0,
         Removal::None, "A+ A- A+ A- A+ A-"},
        {"repeat removed in its second cycle", [&](Journal& j) { return Repeat::create(P(j, "A", 0.1f), 3); }, 9,
         Removal::ByAction, "A+ A- A+"},
        {"a stopped repeat stops its running cycle", [&](Journal& j) { return Repeat::create(P(j, "A", 0.1f), 3); },
         9, Removal::ExplicitStop, "A+ A- A+ A-!"},
        {"repeat of nothing", [&](Journal& j) { return Repeat::create(P(j, "A", 0.1f), 0); }, 0, Removal::None,
         ""},
        {"ease stops its inner action", [&](Journal& j) { return EaseBackOut::create(P(j, "A", 0.1f)); }, 0,
         Removal::None, "A+ A-"},
        {"ease removed", [&](Journal& j) { return EaseBackInOut::create(P(j, "A", 0.1f)); }, 3, Removal::StopAll,
         "A+"},
        {"nested repeat of a sequence, then a last member",
         [&](Journal& j) {
             // Each cycle lasts 0.1 s, or six frames, so the two cycles end at frame 12 and C
             // follows in the journal.
             auto* inner = Sequence::create(P(j, "A", 0.05f), P(j, "B", 0.05f), nullptr);
             return Sequence::create(Repeat::create(inner, 2), Probe::createZero(&j, "C"), nullptr);
         },
         0, Removal::None, "A+ A- B+ B- A+ A- B+ B- C+ C-"},
        {"nested composites removed in the middle",
         [&](Journal& j) {
             // One cycle of this spawn lasts as long as B, six frames. Removal after eight frames
             // falls two frames into the second cycle, before A's 0.05 s are up, so the journal
             // ends with "A+ B+" and C never starts.
             auto* inner = Spawn::create(P(j, "A", 0.05f), P(j, "B", 0.1f), nullptr);
             return Sequence::create(Repeat::create(inner, 2), P(j, "C", 0.1f), nullptr);
         },
         8, Removal::Cleanup, "A+ B+ A- B- A+ B+"},
        {"targeted action stops its inner action",
         [&](Journal& j) { return TargetedAction::create(Node::create(), P(j, "A", 0.1f)); }, 0, Removal::None,
         "A+ A-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new journal for each case keeps entries of one from leaking into the next.
        Journal j;
        RefPtr<Node> target = Node::create();
        layer->addChild(target.get());
        FiniteTimeAction* action = c.build(j);
        ASSERT_NE(action, nullptr);
        action->setTag(kTag);
        // Holds a reference of the test's own, so the pointer stays valid whatever the node does
        // with the action.
        RefPtr<Action> keep(action);
        target->runAction(action);
        // With 0 frames the removal comes before the first step. The journal has its "A+" even
        // then, because runAction() starts the action at once.
        frames(c.framesBefore);
        switch (c.removal) {
            case Removal::None: break;
            case Removal::StopAll: target->stopAllActions(); break;
            case Removal::ByTag: target->stopActionByTag(kTag); break;
            case Removal::ByAction: target->stopAction(action); break;
            // The node itself outlives this, as `target` holds a reference, so its action count
            // can still be read below.
            case Removal::Cleanup: target->removeFromParent(); break;
            case Removal::ExplicitStop:
                // The explicit stop() has to come first: the removal after it calls no stop() of
                // its own, so the journal shows one stop and not two.
                action->stop();
                target->stopAction(action);
                break;
        }
        // Cases without a removal have run no frame yet, so their action still counts, even the
        // repeat of zero cycles, which leaves only when it is stepped.
        EXPECT_EQ(target->getNumberOfRunningActions(), c.removal == Removal::None ? 1u : 0u);
        // One second is well past the longest case of 0.3 s (18 frames). Unremoved actions finish
        // in it, and removed ones would show up in the journal if they were still being stepped.
        frames(60);
        EXPECT_EQ(j.str(), c.expected);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
        target->removeFromParent();
    }
}

// Follows a single probe of 0.1 s through its six frames and checks that the last update, the stop
// and the removal fall into the same one.
TEST_F(ActionsTest, StopComesAfterTheFinalUpdateAndTheActionLeavesInThatTick) {
    Probe* a = Probe::create(&journal, "A", 0.1f);
    // The counters are read after the node has let the probe go, so the test needs its own
    // reference.
    RefPtr<Probe> keep(a);
    node->runAction(a);
    EXPECT_EQ(a->starts, 1);  // started at once
    EXPECT_EQ(a->updates, 0);
    frames(5);
    // Five frames make about 0.083 s, still short of 0.1 s.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(a->stops, 0);
    frames(1);  // 6 x 1/60 s reach 0.1 s
    // The final update gets exactly 1, however far the summed time lies past the duration.
    EXPECT_EQ(a->lastT, 1.0f);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Finishing clears the target but keeps the original one, so a finished action can still tell
    // which node it ran on.
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(a->getOriginalTarget(), node.get());
    // One update a frame, none at frame 0 where it was started, and no extra one for the end.
    EXPECT_EQ(a->updateFrames, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));
}

// The callback removes the sequence that is running it, removes a second action waiting for its
// turn in the same tick, and then starts a new one on the same node.
TEST_F(ActionsTest, CallbackStopsAllActionsOfItsOwnNodeInsideASequence) {
    Probe* later = Probe::create(&journal, "L", 1.0f);  // stepped after the sequence in each tick
    std::vector<std::string> calls;
    RefPtr<Probe> fresh;
    auto* sequence = Sequence::create(Probe::create(&journal, "A", 0.05f), CallFunc::create([&] {
                                          calls.push_back("stop-all");
                                          node->stopAllActions();
                                          fresh = Probe::create(&journal, "F", 0.05f);
                                          node->runAction(fresh.get());
                                      }),
                                      CallFunc::create([&] { calls.push_back("after"); }),
                                      Probe::create(&journal, "B", 0.1f), nullptr);
    // Both actions are dropped by the stop-all during the tick. These references keep them
    // readable for the checks below.
    RefPtr<Action> keepSequence(sequence);
    RefPtr<Probe> keepLater(later);
    node->runAction(sequence);
    node->runAction(later);
    frames(3);  // the sequence's first member ends and the callback runs at frame 3
    // The second callback takes no time, so it would have run in this very step had the sequence
    // gone on.
    EXPECT_EQ(calls, std::vector<std::string>{"stop-all"});
    // Steps in frames 1 and 2 only. In frame 3 the sequence comes first and its callback removes
    // this probe before its turn.
    EXPECT_EQ(later->updates, 2) << "removed in the tick: not stepped again";
    EXPECT_EQ(later->stops, 0);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->updates, 0) << "added during the tick: first stepped at the next one";
    // The one left is the new probe; the sequence and the long probe are both gone.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(3);
    // "A-" is there because A had ended before the callback ran. L has no stop as it was removed,
    // and B has no entry as the sequence never reached it.
    EXPECT_EQ(journal.str(), "A+ L+ A- F+ F-");
    EXPECT_EQ(fresh->updateFrames, (std::vector<std::uint64_t>{4, 5, 6}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Stops and reruns the same object from inside its own step. The old step must not carry on into
// the restarted run.
TEST_F(ActionsTest, CallbackThatRestartsItsOwnSequenceEndsTheOldRun) {
    int calls = 0;
    // Declared apart from its value because the callback captures the variable by reference. By
    // the time the callback first runs, the assignment below has been made.
    Sequence* sequence = nullptr;
    sequence = Sequence::create(CallFunc::create([&] {
                                    ++calls;
                                    // Stopping has to come first: an action that is still running
                                    // on the node is not started a second time.
                                    node->stopAction(sequence);
                                    node->runAction(sequence);
                                }),
                                Probe::create(&journal, "A", 0.1f), nullptr);
    // Keeps the object alive between its removal and its new start inside the callback.
    RefPtr<Action> keep(sequence);
    node->runAction(sequence);
    frames(5);
    // A restart made during a tick is first stepped in the next one, so five frames give five
    // calls, not an endless loop within one frame.
    EXPECT_EQ(calls, 5) << "each run gets as far as its callback";
    EXPECT_EQ(journal.str(), "") << "the old run does not go on to its next member";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// One callback empties another node, frees a third and asks for a new scene, all while the tick
// still has those nodes ahead of it.
TEST_F(ActionsTest, CallbacksMayStopOrRemoveOtherNodesAndReplaceTheScene) {
    RefPtr<Node> other = Node::create();
    layer->addChild(other.get());
    Node* doomed = Node::create();
    layer->addChild(doomed);
    frames(1);  // the pool lets go: `doomed` is owned by its parent only
    int doomedSteps = 0;
    // The node whose callback acts comes first, so the others are reached after it in a tick.
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         // `other` keeps its place in the scene and loses only its
                                         // actions, so its probe must stay at two updates with no
                                         // stop.
                                         other->stopAllActions();
                                         doomed->removeFromParent();  // freed now: its action is skipped
                                         Scene* next = Scene::create();
                                         next->addChild(Node::create());
                                         Director::getInstance()->replaceScene(next);
                                     }),
                                     nullptr));
    Probe* otherProbe = Probe::create(&journal, "O", 1.0f);
    RefPtr<Probe> keepOther(otherProbe);
    other->runAction(otherProbe);
    // Adds one for every frame in which the doomed node is stepped, so the counter shows whether
    // it was reached after being freed.
    doomed->runAction(RepeatForever::create(CallFunc::create([&] { ++doomedSteps; })));
    frames(2);
    EXPECT_EQ(doomedSteps, 2);
    frames(1);  // the callback runs; the scene changes at the end of the frame
    // In frame 3 the callback's node is stepped first, so the count stays at the two from the
    // frames before.
    EXPECT_EQ(doomedSteps, 2);
    EXPECT_EQ(otherProbe->updates, 2);
    EXPECT_EQ(otherProbe->stops, 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    layer = nullptr;  // gone with the old scene
    // Frames under the new scene: nothing left over from the old one may be stepped.
    frames(5);
    EXPECT_EQ(otherProbe->updates, 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each case makes a node leave the tree during its own step, while a second action on it is still
// waiting. Besides not crashing, the actions must be released and not leak.
TEST_F(ActionsTest, NodeRemovedByItsOwnActionDoesNotCrash) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(Node*)> build;
    };
    const std::vector<Case> cases = {
        {"callback removes its node with clean-up",
         [](Node* n) {
             // The lambda captures a bare pointer and owns nothing. The move after it has a whole
             // 0.1 s left when its node goes.
             return Sequence::create(CallFunc::create([n] { n->removeFromParent(); }),
                                     MoveBy::create(0.1f, Vec2(10, 0)), nullptr);
         }},
        {"callback removes its node without clean-up (freed at the end of the step)",
         [](Node* n) {
             return Sequence::create(CallFunc::create([n] { n->removeFromParentAndCleanup(false); }),
                                     MoveBy::create(0.1f, Vec2(10, 0)), nullptr);
         }},
        {"callback keeps using its node after removing it (alive until the step returns)",
         [](Node* n) {
             return Sequence::create(CallFunc::create([n] {
                                         // The new move is started on a node that has already left
                                         // the tree, so this covers adding an action after the
                                         // removal as well.
                                         n->removeFromParent();
                                         n->setVisible(false);
                                         n->runAction(MoveBy::create(0.1f, Vec2(1, 0)));
                                     }),
                                     nullptr);
         }},
        {"remove-self inside a spawn",
         [](Node*) { return Spawn::create(RemoveSelf::create(), ScaleTo::create(0.1f, 2.0f), nullptr); }},
        {"remove-self repeated for ever", [](Node*) { return RepeatForever::create(RemoveSelf::create()); }},
        {"callback removes the node's parent",
         [](Node* n) {
             // Takes out `holder`, not the node itself. `holder` survives through the loop's own
             // reference.
             return Sequence::create(CallFunc::create([n] { n->getParent()->removeFromParent(); }),
                                     FadeOut::create(0.1f), nullptr);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> holder = Node::create();
        layer->addChild(holder.get());
        Node* victim = Node::create();
        holder->addChild(victim);
        frames(1);  // the pool lets go: `victim` is owned by its parent only
        // A second action on the same node, stepped after the removing one.
        victim->runAction(c.build(victim));
        // Lasts 60 frames, far beyond the three run below, so it cannot leave by finishing within
        // the case.
        victim->runAction(MoveTo::create(1.0f, Vec2(100, 100)));
        // Counted after both actions are in place, so that their release shows as a drop.
        const std::int64_t before = liveRefCount();
        frames(3);
        EXPECT_LT(liveRefCount(), before) << "the removed node and its actions are freed";
        holder->removeFromParent();
        // Gives the pool a frame to let go of what is left before the next case takes its own
        // count.
        frames(1);
    }
}

// Lookups go in the order the actions were added, which is why the first of two equal tags is the
// one found and stopped.
TEST_F(ActionsTest, TagsFindAndStopTheFirstMatchingAction) {
    auto* a = DelayTime::create(1);
    auto* b = DelayTime::create(1);
    auto* c = DelayTime::create(1);
    auto* untagged = DelayTime::create(1);
    a->setTag(7);
    b->setTag(7);
    // Does not fit a signed int as written; the cast turns it into -86050082, the value used for
    // the lookups below.
    c->setTag(static_cast<int>(0xFADEFADE));
    EXPECT_EQ(untagged->getTag(), Action::INVALID_TAG);
    for (Action* action : {static_cast<Action*>(a), static_cast<Action*>(b), static_cast<Action*>(c),
                           static_cast<Action*>(untagged)})
        node->runAction(action);
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getActionByTag(-86050082), c);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(7);
    // Only the first match went, so the same tag now finds the second action.
    EXPECT_EQ(node->getActionByTag(7), b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // runAction() returns the action, so the tag is set after the start. Tag 7 is now on two
    // actions again, and stopping all with it takes the count from four to two.
    node->runAction(DelayTime::create(1))->setTag(7);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frames(60);  // the untagged delay and c end together
    EXPECT_EQ(node->getActionByTag(-86050082), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Counts actions through waiting, running, pausing and resuming. Being held does not take an
// action off the count, only finishing does.
TEST_F(ActionsTest, RunningActionsCountStartedUnfinishedOnesIncludingPausedNodes) {
    RefPtr<Node> loose = Node::create();  // not in the running scene: its actions wait
    loose->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    loose->runAction(CallFunc::create([] {}));
    EXPECT_EQ(loose->getNumberOfRunningActions(), 2u);
    frames(30);
    // Even the callback, which needs no time at all, stays counted after 30 frames because it was
    // never stepped.
    EXPECT_EQ(loose->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(loose->getPositionX(), 0.0f);

    layer->addChild(loose.get());  // entering the scene lets them run
    frames(1);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u) << "the instant ends in its first step";
    // One frame is a sixth of 0.1 s, so the move has covered 10 of its 60 units. The 30 frames
    // spent waiting add nothing.
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10.0f);
    loose->removeFromParentAndCleanup(false);  // leaving pauses them again
    // Longer than the rest of the move, so any progress while out of the scene would show.
    frames(10);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10.0f);
    layer->addChild(loose.get());
    // The five frames still missing, worth 10 units each, bring it from 10 to 60.
    frames(5);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 60.0f);

    // The same action object cannot run twice at once; after it finished it may run again.
    auto* delay = DelayTime::create(0.05f);
    RefPtr<Action> keep(delay);
    node->runAction(delay);
    node->runAction(delay);
    // The second call has no effect while the first run goes on, so the count stays at one.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->runAction(delay);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Time spent paused must not reach the actions, neither during the pause nor as one large step
// after it.
TEST_F(ActionsTest, PausedDirectorHoldsActionsWithoutCatchUp) {
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    frames(10);
    Director::getInstance()->pause();
    frames(100);
    Director::getInstance()->resume();
    frames(10);
    // Ten frames before and ten after, at one unit each. Counting the 100 paused frames would have
    // finished the move at 60.
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-4);
}

}  // namespace
}  // namespace engine::actionstest
