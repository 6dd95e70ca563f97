// Callbacks and stop() overrides that act on the very actions running them, and fills that end
// exactly on their value.
#include <functional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "actions/ProgressFromTo.h"
#include "actions/ProgressTo.h"
#include "actions_probe.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"

namespace engine::actionstest {
namespace {

/// A probe whose stop() runs a hook: game actions do work there (a sound action stops its effect).
class HookedStop : public Probe {
public:
    static HookedStop* create(Journal* journal, const std::string& name, float seconds, std::function<void()> hook) {
        auto* action = createAutoreleased<HookedStop>(journal, name, seconds);
        if (action) action->hook_ = std::move(hook);
        return action;
    }
    void stop() override {
        Probe::stop();
        if (hook_) hook_();
    }

private:
    std::function<void()> hook_;
};

TEST_F(ActionsTest, CallbackStoppingItsNodeEndsEveryEnclosingCompositeAtOnce) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*(Journal&, Node*)> build;
        std::string expected;
    };
    auto stopAll = [](Node* n) { return CallFunc::create([n] { n->stopAllActions(); }); };
    const std::vector<Case> cases = {
        {"spawn: the member after the callback is neither stepped nor stopped",
         [&](Journal& j, Node* n) {
             return Spawn::create(Probe::create(&j, "A", 0.1f), stopAll(n), Probe::create(&j, "B", 0.1f), nullptr);
         },
         "A+ B+"},
        {"repeat: no further cycle starts",
         [&](Journal& j, Node* n) {
             return Repeat::create(Sequence::create(Probe::create(&j, "A", 0.05f), stopAll(n), nullptr), 5);
         },
         "A+ A-"},
        {"repeat forever over the callback alone", [&](Journal&, Node* n) { return RepeatForever::create(stopAll(n)); },
         ""},
        {"eased sequence",
         [&](Journal& j, Node* n) {
             return EaseBackInOut::create(Sequence::create(Probe::create(&j, "A", 0.05f), stopAll(n),
                                                           Probe::create(&j, "B", 0.1f), nullptr));
         },
         "A+ A-"},
        {"sequence nested in a spawn nested in a sequence",
         [&](Journal& j, Node* n) {
             auto* inner = Sequence::create(DelayTime::create(0.05f), stopAll(n), Probe::create(&j, "C", 0.1f), nullptr);
             return Sequence::create(Spawn::create(inner, Probe::create(&j, "B", 0.2f), nullptr),
                                     Probe::create(&j, "D", 0.1f), nullptr);
         },
         "B+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        RefPtr<Node> n = Node::create();
        layer->addChild(n.get());
        n->runAction(c.build(j, n.get()));
        frames(30);
        EXPECT_EQ(j.str(), c.expected);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, StopOverridesMayRemoveAndRunActionsOnTheirNode) {
    // A member's stop() that stops everything on the node: the sequence goes no further.
    Journal j;
    auto* sequence = Sequence::create(HookedStop::create(&j, "A", 0.05f, [this] { node->stopAllActions(); }),
                                      Probe::create(&j, "B", 0.05f), nullptr);
    node->runAction(sequence);
    frames(10);
    EXPECT_EQ(j.str(), "A+ A-");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // A top-level action whose stop() on completion runs a new action and removes the node.
    Journal k;
    RefPtr<Probe> next;
    Node* victim = Node::create();
    layer->addChild(victim);
    frames(1);  // owned by its parent only from here on
    victim->runAction(HookedStop::create(&k, "T", 0.05f, [&] {
        next = Probe::create(&k, "N", 0.05f);
        victim->runAction(next.get());
        victim->removeFromParent();
    }));
    victim->runAction(Probe::create(&k, "S", 1.0f));  // stepped after T in the same tick
    frames(10);
    EXPECT_EQ(k.str(), "T+ S+ T- N+") << "removed with the node: neither N nor S is stopped";
    ASSERT_TRUE(next);
    EXPECT_EQ(next->updates, 0);
}

TEST_F(ActionsTest, CallbackPausingItsNodeHoldsTheRestUntilItIsResumed) {
    Probe* later = Probe::create(&journal, "L", 1.0f);
    RefPtr<Probe> keep(later);
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([this] { node->onExit(); }),
                                     MoveBy::create(0.1f, Vec2(60, 0)), nullptr));
    node->runAction(later);
    frames(3);
    EXPECT_EQ(later->updates, 2) << "held from the moment of the pause";
    const float heldAt = node->getPositionX();  // the move got the rest of the pausing frame
    frames(30);
    EXPECT_EQ(node->getPositionX(), heldAt);
    EXPECT_LT(heldAt, 0.01f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "held actions still count";
    node->onEnter();
    frames(6);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3);
    EXPECT_EQ(later->updates, 8);
}

TEST_F(ActionsTest, NodeFreedAndReplacedAtTheSameAddressInOneCallback) {
    // A new node may take the address of one freed in the same tick; its actions are its own.
    int oldSteps = 0;
    std::vector<RefPtr<Node>> fresh;
    Node* doomed = Node::create();
    layer->addChild(doomed);
    frames(1);
    // The callback's node comes first, so the doomed node is reached after it in a tick.
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         doomed->removeFromParent();
                                         for (int i = 0; i < 8; ++i) {
                                             RefPtr<Node> n = Node::create();
                                             layer->addChild(n.get());
                                             n->runAction(DelayTime::create(0.1f));
                                             fresh.push_back(n);
                                         }
                                     }),
                                     nullptr));
    doomed->runAction(RepeatForever::create(CallFunc::create([&] { ++oldSteps; })));
    frames(3);
    EXPECT_EQ(oldSteps, 2) << "the freed node's actions are not stepped in the tick it goes";
    frames(10);
    EXPECT_EQ(oldSteps, 2);
    for (auto& n : fresh) EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, FillsEndExactlyOnTheirValue) {
    // Float rounding of from + (to - from) x 1 misses many end values; scenes compare them.
    struct Case {
        float start;
        std::function<FiniteTimeAction*()> build;
        float end;
    };
    const std::vector<Case> cases = {
        {10.88097f, [] { return ProgressTo::create(0.1f, 89.5351639f); }, 89.5351639f},
        {0, [] { return ProgressFromTo::create(0.1f, 10.88097f, 89.5351639f); }, 89.5351639f},
        {50, [] { return ProgressTo::create(0, 33.3f); }, 33.3f},
    };
    for (const auto& c : cases) {
        auto* bar = ProgressTimer::create(Sprite::create());
        ASSERT_NE(bar, nullptr);
        layer->addChild(bar);
        bar->setPercentage(c.start);
        bar->runAction(c.build());
        frames(6);
        EXPECT_EQ(bar->getPercentage(), c.end);
        EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
        bar->removeFromParent();
    }
}

}  // namespace
}  // namespace engine::actionstest
