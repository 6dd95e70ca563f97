// Timing of composite actions across frames, long repeats, easing and the built-in actions.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "actions_probe.h"

namespace engine::actionstest {
namespace {

/// Game time after `n` frames, summed as the engine sums it.
double timeAfter(int n) {
    // Adding frame by frame rather than multiplying gives the same rounding as the engine's own
    // sum, which matters for tolerances as tight as 1e-6.
    double t = 0;
    for (int i = 0; i < n; ++i) t += kFrame;
    return t;
}

// Members without duration run in the step where the one before them ends, and the time left over
// in that step goes to the next timed member.
TEST_F(ActionsTest, SequenceRunsInstantsTogetherAndMembersOnTime) {
    std::vector<std::string> marks;
    auto mark = [&](const char* what) {
        // Records the frame along with the name, so "call@6" proves the moment as well as the
        // order. `what` is copied because the callback runs long after mark() has returned.
        return CallFunc::create([&, what] { marks.push_back(std::string(what) + "@" + std::to_string(frameNo())); });
    };
    Probe* a = Probe::create(&journal, "A", 0.1f);
    Probe* b = Probe::create(&journal, "B", 0.05f);
    Probe* c = Probe::create(&journal, "C", 0.1f);
    RefPtr<Action> keep[] = {a, b, c};
    // This form takes a braced list, so it needs no closing nullptr.
    auto* sequence = Sequence::create({a, Probe::createZero(&journal, "Z1"), mark("call"), DelayTime::create(0),
                                       Probe::createZero(&journal, "Z2"), b, c, mark("end")});
    // The zero-length members add nothing: 0.1 + 0.05 + 0.1.
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.25f);
    node->runAction(sequence);
    EXPECT_EQ(journal.str(), "A+") << "the first member starts with the sequence";
    // Stops one frame short of the end: 14 frames make about 0.233 s of 0.25 s.
    frames(14);
    EXPECT_EQ(journal.str(), "A+ A- Z1+ Z1- Z2+ Z2- B+ B- C+");
    EXPECT_EQ(marks, std::vector<std::string>{"call@6"});
    EXPECT_EQ(a->updateFrames.back(), 6u);
    // B spans 0.1 s to 0.15 s. It has an update in frame 6, where A has its last, and ends in
    // frame 9.
    EXPECT_EQ(b->updateFrames, (std::vector<std::uint64_t>{6, 7, 8, 9})) << "starts in the step where A ends";
    // C begins at 0.15 s, so after 14 frames it should be at about 0.833. Dropping the remainder
    // of a step at a member change would show here.
    EXPECT_NEAR(c->lastT, (timeAfter(14) - 0.15) / 0.1, 1e-5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(marks, (std::vector<std::string>{"call@6", "end@15"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "removed in the tick it completes";
}

// An action added in the middle of a tick starts at once but waits for its first step, and the
// time of the tick that created it is not counted.
TEST_F(ActionsTest, ActionAddedDuringATickIsFirstSteppedAtTheNextWithThatTicksDt) {
    RefPtr<Probe> late;
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         late = Probe::create(&journal, "L", 0.5f);
                                         node->runAction(late.get());
                                     }),
                                     nullptr));
    // The delay of 0.05 s ends in the third frame, which is when the callback adds the probe.
    frames(3);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(late->updates, 0);
    frames(1);
    EXPECT_EQ(late->updateFrames, std::vector<std::uint64_t>{4});
    // One frame's time only, although the probe was started in the frame before.
    EXPECT_NEAR(late->getElapsed(), kFrame, 1e-9);
    EXPECT_NEAR(late->lastT, kFrame / 0.5, 1e-6);
}

// Covers both ways to a duration of zero: one probe never sets it, the other is given 0. Neither
// may divide by it or end without an update.
TEST_F(ActionsTest, ZeroDurationIntervalGetsOneUpdateAtItsFirstStep) {
    Probe* zero = Probe::createZero(&journal, "Z");
    Probe* set = Probe::create(&journal, "S", 0);
    RefPtr<Action> keep[] = {zero, set};
    node->runAction(zero);
    node->runAction(set);
    // Both still count, as even an action without duration needs a step to finish.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    frames(1);
    EXPECT_EQ(zero->updates, 1);
    // Goes straight to the end value, the only progress that makes sense without a duration.
    EXPECT_EQ(zero->lastT, 1.0f);
    EXPECT_EQ(set->updates, 1);
    // Both starts come first because runAction() starts each action before any frame has run.
    EXPECT_EQ(journal.str(), "Z+ S+ Z- S-");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A spawn lasts as long as its longest member. The shorter ones must stop at their own ends, not
// at the end of the spawn.
TEST_F(ActionsTest, SpawnMembersOfDifferentLengths) {
    Probe* shortOne = Probe::create(&journal, "S", 0.25f);
    RefPtr<Action> keep(shortOne);
    auto* spawn = Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)), shortOne, MoveBy::create(0.5f, Vec2(0, 50)),
                                CallFunc::create([&] { journal.events.push_back("call"); }), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(spawn);
    frames(1);
    // The callback has no duration, so it runs in the first step, long before the spawn is over.
    EXPECT_EQ(journal.str(), "S+ call");
    frames(14);
    EXPECT_EQ(journal.str(), "S+ call S-");
    // 0.25 s is 15 frames. No update may follow once the member has ended.
    EXPECT_EQ(shortOne->updateFrames.back(), 15u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Brings the total to 29 frames, one short of the 0.5 s.
    frames(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Both relative moves add up.
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

// Three cycles of 30 frames end at frame 90, so the checks sit on either side of that frame.
TEST_F(ActionsTest, RepeatCountsCycles) {
    Probe* a = Probe::create(&journal, "A", 0.5f);
    RefPtr<Action> keep(a);
    bool ended = false;
    auto* repeat = Repeat::create(a, 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    node->runAction(Sequence::create(repeat, CallFunc::create([&] { ended = true; }), nullptr));
    frames(89);
    // One frame before the end the third cycle is still running, with two stops behind it.
    EXPECT_EQ(a->stops, 2);
    EXPECT_FALSE(ended);
    frames(1);
    EXPECT_EQ(a->stops, 3);
    EXPECT_EQ(a->starts, 3);
    // The callback after the repeat runs in the same step as the last cycle's end.
    EXPECT_TRUE(ended);

    // The largest 32-bit count has to come back unchanged and not wrap or turn negative.
    EXPECT_EQ(Repeat::create(DelayTime::create(1), 4294967295u)->getTimes(), 4294967295u);
    // 4294967295 x 0.5 s. A float cannot hold this value and would round it to 2147483648, so the
    // exact duration has to be a double.
    EXPECT_DOUBLE_EQ(Repeat::create(DelayTime::create(0.5f), 4294967295u)->getExactDuration(), 2147483647.5);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
}

// With billions of cycles the total length dwarfs a single frame. Progress worked out as a share
// of that total would lose the position within a cycle, so long runs are checked against time
// summed separately.
TEST_F(ActionsTest, HugeRepeatInsideASequenceKeepsExactCycleTiming) {
    // The hint arrow's pattern: a delay, then 4294967294 cycles of two half-second halves.
    Probe* a = Probe::create(&journal, "A", 0.5f);
    RefPtr<Action> keep(a);
    node->runAction(Sequence::create(DelayTime::create(0.25f), Place::create(Vec2(0, 0)),
                                     Repeat::create(a, 4294967294u), nullptr));
    RefPtr<Node> mover = Node::create();
    layer->addChild(mover.get());
    mover->runAction(Sequence::create(
        DelayTime::create(0.25f),
        Repeat::create(Sequence::create(MoveTo::create(0.5f, Vec2(100, 0)), MoveTo::create(0.5f, Vec2(0, 0)), nullptr),
                       4294967294u),
        nullptr));
    // About 166.67 s of game time, enough for small errors in each cycle to add up.
    const int n = 10000;
    frames(n);
    const double inRepeat = timeAfter(n) - 0.25;
    // About 166.417 s lie inside the repeat. Divided by 0.5 s that makes 332 whole cycles and a
    // 333rd in progress, hence one more start than stops.
    const auto cycles = static_cast<int>(std::floor(inRepeat / 0.5));
    EXPECT_EQ(a->stops, cycles);
    EXPECT_EQ(a->starts, cycles + 1);
    // The running cycle should be at about 0.833. Any drift at the cycle changes would go past the
    // tolerance.
    EXPECT_NEAR(a->lastT, (inRepeat - cycles * 0.5) / 0.5, 1e-6);
    // The mover's cycle is 1 s long, half a second out and half a second back. About 0.417 s into
    // it the node is on its way out, near x = 83.3.
    const double inPulse = std::fmod(inRepeat, 1.0);
    const double expectedX = inPulse < 0.5 ? 100 * inPulse / 0.5 : 100 * (1 - (inPulse - 0.5) / 0.5);
    EXPECT_NEAR(mover->getPositionX(), expectedX, 1e-3);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
}

// A cycle without duration could repeat without end inside one step, so the rule is one cycle a
// frame.
TEST_F(ActionsTest, RepeatForeverOverAnInstantCallsOncePerFrame) {
    int plain = 0, viaSequence = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++plain; })));
    // The same rule for a composite whose members add up to zero length.
    node->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create([&] { ++viaSequence; }), DelayTime::create(0), nullptr)));
    Probe* a = Probe::create(&journal, "A", 0.1f);
    RefPtr<Action> keep(a);
    node->runAction(RepeatForever::create(a));
    frames(25);
    EXPECT_EQ(plain, 25);
    EXPECT_EQ(viaSequence, 25);
    // 25 frames are about 0.417 s, so four cycles of 0.1 s have ended and the fifth has started.
    EXPECT_EQ(a->stops, 4);
    EXPECT_EQ(a->starts, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
}

// Calls the curves directly at chosen points, then runs one on a node to see that values outside 0
// to 1 reach the inner action.
TEST_F(ActionsTest, BackEasingValues) {
    struct Case {
        const char* name;
        ActionEase* ease;
        std::vector<std::pair<float, float>> points;
    };
    // One inner action serves all three eases, which works because none of them is run here; only
    // their curves are evaluated.
    auto* d = DelayTime::create(1);
    const std::vector<Case> cases = {
        {"back out", EaseBackOut::create(d), {{0, 0}, {0.5f, 1.0876975f}, {1, 1}}},
        {"back in", EaseBackIn::create(d), {{0, 0}, {0.5f, -0.0876975f}, {1, 1}}},
        {"back in-out", EaseBackInOut::create(d), {{0, 0}, {0.25f, -0.0996818f}, {0.5f, 0.5f}, {0.75f, 1.0996818f}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [t, expected] : c.points) EXPECT_NEAR(c.ease->ease(t), expected, 1e-5) << "t = " << t;
    }
    // The eased progress reaches the inner action: half way through a back-out move overshoots.
    node->runAction(EaseBackOut::create(MoveTo::create(1.0f, Vec2(100, 0))));
    frames(30);
    // Half way the curve gives 1.0876975, so a move of 100 units stands past its target.
    EXPECT_NEAR(node->getPositionX(), 108.76975f, 1e-3);
    frames(30);
    // Compared exactly: after the overshoot the node must land on the target with no rounding
    // left.
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

// Eased progress can go above 1 or below 0. A composite hands such values to its last or first
// member and does not treat them as an end or a new start.
TEST_F(ActionsTest, EasingPastEitherEndOfACompositeCarriesItsOuterMembersOn) {
    // A back-out eased sequence (the toolkit's tap bounce): the last member overshoots and is
    // stopped only when the easing ends.
    Probe* a = Probe::create(&journal, "A", 0.2f);
    Probe* b = Probe::create(&journal, "B", 0.2f);
    RefPtr<Action> keep[] = {a, b};
    node->runAction(EaseBackOut::create(Sequence::create(a, b, nullptr)));
    float most = 0;
    // Steps one frame at a time because the probe remembers only its latest value, and the peak
    // lies somewhere in the middle. The whole run takes 24 frames, so this stops one short.
    for (int i = 0; i < 23; ++i) {
        frames(1);
        most = std::max(most, b->lastT);
    }
    EXPECT_EQ(journal.str(), "A+ A- B+");
    // At frame 12 the curve gives about 1.088 of the 0.4 s, or 0.435 s. B began at 0.2 s, which
    // puts it at about 1.175 of its own length.
    EXPECT_GT(most, 1.1f) << "the last member is carried past its end";
    frames(1);
    EXPECT_EQ(journal.str(), "A+ A- B+ B-");
    // The last frame brings B back from the overshoot to exactly 1 before it is stopped.
    EXPECT_EQ(b->lastT, 1.0f);

    RefPtr<Node> bouncer = Node::create();
    layer->addChild(bouncer.get());
    bouncer->runAction(
        EaseBackOut::create(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f), nullptr)));
    // Starts above any scale the action passes through, so the first frame replaces it.
    float least = 2;
    for (int i = 0; i < 24; ++i) {
        frames(1);
        least = std::min(least, bouncer->getScaleX());
    }
    // The second member goes from 1.1 down to 1.0. Carried to about 1.2 of its length, it reaches
    // 1.1 - 0.1 x 1.2 = 0.98.
    EXPECT_NEAR(least, 0.98f, 0.005f) << "dips below its end scale and settles back";
    EXPECT_EQ(bouncer->getScaleX(), 1.0f);

    // A pull-back before the start runs a leading callback once, in a sequence and in a spawn.
    int inSequence = 0, inSpawn = 0;
    node->runAction(EaseBackInOut::create(Sequence::create(CallFunc::create([&] { ++inSequence; }),
                                                           MoveBy::create(0.5f, Vec2(10, 0)), nullptr)));
    node->runAction(EaseBackInOut::create(
        Spawn::create(CallFunc::create([&] { ++inSpawn; }), MoveBy::create(0.5f, Vec2(0, 10)), nullptr)));
    // Taken after both actions have started but before their first step, so it is the point both
    // moves set out from.
    const Vec2 from = node->getPosition();
    // A sixth of the way through, where the curve is still below zero.
    frames(5);
    EXPECT_LT(node->getPositionX(), from.x) << "the move is pulled back before it starts";
    EXPECT_LT(node->getPositionY(), from.y);
    frames(30);
    // Progress passes zero on the way back up, and that second crossing must not run the callback
    // again.
    EXPECT_EQ(inSequence, 1);
    EXPECT_EQ(inSpawn, 1);
    EXPECT_NEAR(node->getPositionX(), from.x + 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), from.y + 10, 1e-4);
}

// Checks the angle half way as well, as the end angle alone would not tell which way the node
// turned.
TEST_F(ActionsTest, RotateToTurnsTheShortestWayAndEndsOnTheAngle) {
    struct Case {
        float from, to, halfway;
    };
    // From 350 to 10 the short way is +20, so half way stands at 360 and not 180. From 720 to 0
    // there are only full turns between, so the node does not move until it takes the end value.
    // From 90 to -90 both ways are equally long, and it goes down through 0.
    const std::vector<Case> cases = {
        {350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {-170, 170, -180}, {720, 0, 720}, {0, 90, 45}, {90, -90, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.5f, c.to));
        frames(15);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3);
        frames(15);
        // Must be the angle that was asked for, not one a full turn away: from 350 the turn itself
        // would end on 370.
        EXPECT_EQ(node->getRotation(), c.to);
    }
}

// Every action here lasts 0.5 s, or 30 frames, so one loop can check them all at frame 15, at 29
// and at 30.
TEST_F(ActionsTest, BuiltInActionsHalfWayAndAtTheEnd) {
    struct Case {
        const char* name;
        // Sets the state the action starts from; it has to run before runAction(), which starts
        // the action at once.
        std::function<void(Node*)> setUp;
        std::function<FiniteTimeAction*()> build;
        // May also change the node: the "move by" case uses the half-way hook to move it while the
        // action is running.
        std::function<void(Node*)> halfway, end;
    };
    const std::vector<Case> cases = {
        {"move to", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveTo::create(0.5f, Vec2(110, 220)); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 60, 1e-3); EXPECT_NEAR(n->getPositionY(), 120, 1e-3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 220)); }},
        {"move by follows a position set meanwhile", [](Node* n) { n->setPosition(10, 20); },
         [] { return MoveBy::create(0.5f, Vec2(100, 0)); },
         [](Node* n) {
             EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
             // The action adds its own movement to wherever the node is, so the new height must
             // survive to the end while x still reaches 110.
             n->setPositionY(500);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 500)); }},
        {"scale to, uniform", [](Node* n) { n->setScale(0.8f, 0.9f); }, [] { return ScaleTo::create(0.5f, 1.0f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 0.9, 1e-5); EXPECT_NEAR(n->getScaleY(), 0.95, 1e-5); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.0f); EXPECT_EQ(n->getScaleY(), 1.0f); }},
        {"scale to, per axis (negative allowed)", [](Node* n) { n->setScale(1); },
         [] { return ScaleTo::create(0.5f, 2.0f, -1.0f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 1.5, 1e-5); EXPECT_NEAR(n->getScaleY(), 0, 1e-5); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 2.0f); EXPECT_EQ(n->getScaleY(), -1.0f); }},
        {"scale by", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(0.5f, 1.5f); },
         [](Node* n) { EXPECT_NEAR(n->getScaleX(), 2.5, 1e-5); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 3); EXPECT_FLOAT_EQ(n->getScaleY(), 3); }},
        {"rotate by", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(0.5f, -720); },
         [](Node* n) { EXPECT_NEAR(n->getRotation(), -330, 1e-3); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -690); }},
        {"fade in keeps the node hidden, reaches 255 only at the end",
         [](Node* n) {
             n->setOpacity(0);
             // Fading must leave visibility alone, so the node is still expected to be hidden when
             // it is fully opaque.
             n->setVisible(false);
         },
         [] { return FadeIn::create(0.5f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 127); },
         [](Node* n) {
             // Half way the exact value is 127.5, and the fraction is cut towards the starting
             // opacity: 127 when fading in, 128 when fading out.
             EXPECT_EQ(n->getOpacity(), 255);
             EXPECT_FALSE(n->isVisible());
         }},
        {"fade out", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(0.5f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 128); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade to 254", [](Node* n) { n->setOpacity(0); }, [] { return FadeTo::create(0.5f, 254); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 127); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 254); }},
        {"jump to", [](Node* n) { n->setPosition(0, 0); }, [] { return JumpTo::create(0.5f, Vec2(100, 0), 150, 1); },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 50, 1e-3); EXPECT_NEAR(n->getPositionY(), 150, 1e-2); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 0)); }},
        {"jump by, two hops", [](Node* n) { n->setPosition(5, 5); },
         [] { return JumpBy::create(0.5f, Vec2(0, 100), 40, 2); },
         [](Node* n) { EXPECT_NEAR(n->getPositionY(), 55, 1e-2); },
         [](Node* n) { EXPECT_NEAR(n->getPositionY(), 105, 1e-4); }},
        {"show, hide and place in a sequence", [](Node* n) { n->setVisible(false); },
         [] {
             // The hide and the place both run in the step where the first delay ends, which is
             // frame 15, so the half-way check already sees them.
             return Sequence::create(Show::create(), DelayTime::create(0.25f), Hide::create(),
                                     Place::create(Vec2(200000, 200000)), DelayTime::create(0.25f), Show::create(),
                                     nullptr);
         },
         [](Node* n) {
             EXPECT_FALSE(n->isVisible());
             EXPECT_EQ(n->getPosition(), Vec2(200000, 200000));
         },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> n = Node::create();
        layer->addChild(n.get());
        c.setUp(n.get());
        n->runAction(c.build());
        frames(15);
        c.halfway(n.get());
        // One frame before the end: nothing may finish early.
        frames(14);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        frames(1);
        c.end(n.get());
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
    // Fades never reach their end value early: scenes test exact opacities.
    node->setOpacity(0);
    node->runAction(FadeIn::create(0.5f));
    // 29 of 30 frames give about 246, so a 255 here would mean a jump to the end value.
    frames(29);
    EXPECT_LT(node->getOpacity(), 255);
}

// Running a sequence and then its reverse must bring the node back to where it began.
TEST_F(ActionsTest, CloneAndReverse) {
    node->setPosition(0, 0);
    auto* there = Sequence::create(MoveBy::create(0.25f, Vec2(40, 0)), ScaleBy::create(0.25f, 2.0f), nullptr);
    // `there` itself is never run. It is the pattern from which the copy and the reverse are made.
    RefPtr<Action> keep(there);
    node->runAction(Sequence::create(there->clone(), there->reverse(), nullptr));
    // Half a second out and half a second back.
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
    // Scaling is relative, so the way back has to halve the doubled scale rather than take the
    // same amount off it.
    EXPECT_NEAR(node->getScale(), 1, 1e-6);
    // A reversed spawn ends its members together.
    Probe* a = Probe::create(&journal, "A", 0.1f);
    RefPtr<Action> keepA(a);
    auto* spawn = Spawn::create(a, MoveBy::create(0.5f, Vec2(10, 0)), nullptr);
    RefPtr<Action> keepSpawn(spawn);
    // One member that cannot be reversed makes the whole spawn return null, not a spawn with that
    // member left out.
    EXPECT_EQ(spawn->reverse(), nullptr) << "the probe has no reverse";
    auto* backwards = Spawn::create(FadeIn::create(0.1f), MoveBy::create(0.5f, Vec2(10, 0)), nullptr)->reverse();
    ASSERT_NE(backwards, nullptr);
    EXPECT_FLOAT_EQ(backwards->getDuration(), 0.5f);
    node->setOpacity(255);
    node->runAction(backwards);
    // The fade takes 0.1 s of the 0.5 s and is moved to the end, so it begins at 0.4 s. After 20
    // frames, about 0.33 s, the opacity is still untouched.
    frames(20);
    EXPECT_EQ(node->getOpacity(), 255) << "the fade out waits for the end";
    frames(10);
    EXPECT_EQ(node->getOpacity(), 0);
    // The reversed move runs over the whole length, and the two members finish in the same frame.
    EXPECT_NEAR(node->getPositionX(), -10, 1e-4);
}

}  // namespace
}  // namespace engine::actionstest
