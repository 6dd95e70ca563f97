/*
 * Checks the engine's base pieces: rectangle and transform arithmetic, reference counting with a
 * release pool, seeded random numbers, the bounded recording and the log capture built on it. The
 * pool, the random source and the log capture are shared by the whole process, so tests that use
 * them drain, seed or clear them first instead of relying on a fresh state. The rest work on local
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/Geometry.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/Recording.h"
#include "base/Ref.h"
#include "base/RefPtr.h"

namespace engine {
namespace {

// Counts its own deletion; a destructor may hand a new object to the pool, as node trees do.
class Tracked : public Ref {
public:
    // The vector behind freed must outlive each object that holds it, including one still waiting
    // in the release pool.
    explicit Tracked(std::vector<int>* freed, int id, bool handsOver = false)
        : freed_(freed), id_(id), handsOver_(handsOver) {}
    ~Tracked() override {
        freed_->push_back(id_);
        // The new object has id_ + 100 and the default handsOver of false, so the chain stops
        // after one step: 2 hands over 102, and 102 hands over nothing.
        if (handsOver_) (new Tracked(freed_, id_ + 100))->autorelease();
    }

private:
    std::vector<int>* freed_;
    int id_;
    bool handsOver_;
};

TEST(GeometryTest, ContainmentAndIntersectionIncludeTheEdges) {
    // The box covers x from 10 to 40 and y from 20 to 60; the cases below sit on those limits or
    // just past them.
    const Rect box(10, 20, 30, 40);  // origin at the lower left
    struct PointCase {
        Vec2 p;
        bool inside;
    };
    for (const PointCase& c : {PointCase{{10, 20}, true}, PointCase{{40, 60}, true}, PointCase{{40, 20}, true},
                               PointCase{{25, 40}, true}, PointCase{{9.99f, 30}, false},
                               PointCase{{25, 60.01f}, false}})
        EXPECT_EQ(box.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    struct RectCase {
        Rect other;
        bool overlaps;
    };
    // The first two rectangles share only a corner with the box, at (40, 60) and (10, 20), and
    // still count as overlapping. The last two leave a gap of 0.5.
    for (const RectCase& c : {RectCase{Rect(40, 60, 5, 5), true}, RectCase{Rect(0, 0, 10, 20), true},
                              RectCase{Rect(20, 30, 1, 1), true}, RectCase{Rect(40.5f, 20, 5, 5), false},
                              RectCase{Rect(10, 0, 5, 19.5f), false}}) {
        EXPECT_EQ(box.intersectsRect(c.other), c.overlaps) << c.other.origin.x << "," << c.other.origin.y;
        // Overlap must not depend on which rectangle asks.
        EXPECT_EQ(c.other.intersectsRect(box), c.overlaps);
    }
}

TEST(GeometryTest, SingularTransformsSendEveryPointFarAwayAndFinite) {
    struct Case {
        const char* what;
        AffineTransform t;
    };
    // Squaring 1e-30 gives 1e-60, which a float can only hold as 0. In the fourth case the
    // determinant, 1e-40, may survive, but the inverse scale of 1e20 times an offset of 3e38 goes
    // past the float range.
    const float tiny = 1e-30f, huge = 3e38f;
    const Case cases[] = {
        {"scale 0", {0, 0, 0, 0, 100, 200}},
        {"flattened to a line", {2, 0, 0, 0, 5, 5}},
        {"determinant underflows", {tiny, 0, 0, tiny, 0, 0}},
        {"inverse overflows", {1e-20f, 0, 0, 1e-20f, huge, huge}},
        {"not a number", {std::nanf(""), 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.t.isInvertible());
        for (Vec2 p : {Vec2(0, 0), Vec2(512, 384), Vec2(-1e30f, 1e30f)}) {
            const Vec2 q = c.t.inverse().apply(p);
            // Both coordinates are the exact marker value whatever point went in, so a hit test
            // against an ordinary rectangle misses instead of comparing with infinity or NaN.
            EXPECT_EQ(q, Vec2(AffineTransform::UNREACHABLE, AffineTransform::UNREACHABLE));
            EXPECT_FALSE(Rect(-1e6f, -1e6f, 2e6f, 2e6f).containsPoint(q));
        }
    }
    // (30, 40) maps to (25, 40) and back. Halves and small whole numbers are exact in binary, so
    // strict equality is fair here.
    const AffineTransform half{0.5f, 0, 0, 0.5f, 10, 20};
    ASSERT_TRUE(half.isInvertible());
    EXPECT_EQ(half.inverse().apply(half.apply(Vec2(30, 40))), Vec2(30, 40));
}

TEST(ReleasePoolTest, TheDrainFreesWhatNobodyTookAndKeepsWhatWasRetained) {
    ReleasePool::current().drain();  // whatever an earlier test left
    // Objects from elsewhere may still be alive, so the test compares against this count and not
    // against zero.
    const std::int64_t baseline = liveRefCount();
    std::vector<int> freed;
    RefPtr<Tracked> kept;
    {
        auto* unowned = new Tracked(&freed, 1);
        unowned->autorelease();
        auto* owned = new Tracked(&freed, 2, /*handsOver=*/true);
        owned->autorelease();
        // The RefPtr takes its own reference, so the drain gives up only the pool's share and
        // object 2 stays with a count of 1.
        kept = owned;
        EXPECT_TRUE(ReleasePool::current().contains(unowned));
    }
    ReleasePool::current().drain();
    EXPECT_EQ(freed, std::vector<int>{1});
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    // What a destructor autoreleases during a drain waits for the next one.
    kept.reset();
    // Dropping the last reference deletes object 2 at once, and its destructor puts 102 in the
    // pool, where it stays alive until the drain below.
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
    EXPECT_EQ(ReleasePool::current().size(), 1u);
    ReleasePool::current().drain();
    EXPECT_EQ(freed, (std::vector<int>{1, 2, 102}));
    EXPECT_EQ(liveRefCount(), baseline);
}

TEST(RandomTest, OneSeedFixesBothSourcesAndTheGenerator) {
    // Takes one value from each source in a fixed order, so two runs can be compared as whole
    // vectors.
    auto draw = [] {
        std::vector<std::uint64_t> values;
        values.push_back(random32());
        values.push_back(static_cast<std::uint64_t>(randomStd()));
        values.push_back(std::uniform_int_distribution<int>(0, 1000)(Random::instance().generator()));
        return values;
    };
    Random::instance().seed(42);
    const auto first = draw();
    Random::instance().seed(42);
    EXPECT_EQ(draw(), first);
    for (int i = 0; i < 1000; ++i) {
        std::int32_t v = randomStd();
        ASSERT_GE(v, 0);
    }
}

TEST(RecordingTest, KeepsTheNewestEntriesUpToItsCapacity) {
    Recording<int> kept(3);
    for (int i = 1; i <= 5; ++i) kept.push_back(i);
    // Five entries into three places push out 1 and 2. Shrinking to one then pushes out 3 and 4,
    // and these add to the same count, making 4.
    EXPECT_EQ(kept, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(kept.dropped(), 2u);
    kept.setCapacity(1);
    EXPECT_EQ(kept, (std::vector<int>{5}));
    EXPECT_EQ(kept.dropped(), 4u);
    kept.clear();
    EXPECT_TRUE(kept.empty());
    // Clearing also zeroes the dropped count, so a cleared recording looks new.
    EXPECT_EQ(kept.dropped(), 0u);
}

TEST(LogTest, ALongRunKeepsABoundedLogWhileSinksHearEveryLine) {
    LogCapture& capture = LogCapture::instance();
    capture.clear();
    std::size_t heard = 0;
    int sink = capture.addSink([&](const LogLine&) { ++heard; });
    const std::size_t total = Recording<LogLine>::kDefaultCapacity + 25;
    for (std::size_t i = 0; i < total; ++i) log("line %zu", i);
    // The sink refers to a local counter, so it must be removed before this test returns.
    capture.removeSink(sink);
    EXPECT_EQ(heard, total);
    EXPECT_EQ(capture.lines().size(), Recording<LogLine>::kDefaultCapacity);
    EXPECT_EQ(capture.lines().dropped(), 25u);
    EXPECT_EQ(capture.lines().front().text, "line 25");
    EXPECT_EQ(capture.lines().back().text, "line " + std::to_string(total - 1));
    capture.clear();
}

TEST(LogTest, DeveloperAndroidAndAssertionLinesAreCapturedAndTheCallerCarriesOn) {
    LogCapture& capture = LogCapture::instance();
    capture.clear();
    std::vector<std::string> seen;
    int sink = capture.addSink([&](const LogLine& line) { seen.push_back(line.text); });

    log("Vec2(POSX*%.0f,POSY*%.0f)", 512.0, 384.0);
    androidLog(LogPriority::Debug, "GoogleAnalyticsJni", "called");
    // A report whose condition holds leaves no line; only the failed one below is captured, and
    // the test goes on after it.
    assertReport(true, "not logged");
    assertReport(false, "Invalid Animation Name");
    capture.removeSink(sink);
    // Logged after the sink was removed, this line reaches the capture but not the sink: four
    // lines captured, three seen.
    log("after the sink went");

    ASSERT_EQ(capture.lines().size(), 4u);
    EXPECT_EQ(capture.lines()[0].kind, LogLine::Kind::Developer);
    EXPECT_EQ(capture.lines()[0].text, "Vec2(POSX*512,POSY*384)");
    EXPECT_EQ(capture.lines()[1].kind, LogLine::Kind::Android);
    EXPECT_EQ(capture.lines()[1].priority, LogPriority::Debug);
    EXPECT_EQ(capture.lines()[1].tag, "GoogleAnalyticsJni");
    EXPECT_EQ(capture.lines()[2].kind, LogLine::Kind::Assertion);
    EXPECT_EQ(capture.lines()[2].text, "Invalid Animation Name");
    EXPECT_EQ(seen, (std::vector<std::string>{"Vec2(POSX*512,POSY*384)", "called", "Invalid Animation Name"}));
    capture.clear();
}

}  // namespace
}  // namespace engine
