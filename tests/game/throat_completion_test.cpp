// The completion of the dropper and the injection is decided by their targets and done flags,
// not by the tool in hand when the delayed test runs: a finger lifted or another tool picked up
// in that window still finishes the tool, and the level goes on to the overlay.
#include "throat_fixture.h"

using namespace engine;
using namespace throat;

namespace {

enum class Interference { FingerLifted, OtherToolPicked, DropperTappedAfterAReset };

struct SoftLockCase {
    const char* name;
    int tool;
    Interference event;
    double at;  ///< seconds after the step the event follows
};

const SoftLockCase kSoftLockCases[] = {
    // Touches come back 1.0 s after an injection, its test runs at 1.4 s.
    {"InjectionThenFingerLifted", Injection, Interference::FingerLifted, 1.1},
    {"InjectionThenDropperPicked", Injection, Interference::OtherToolPicked, 1.1},
    // A test slides the hint picture away for 0.5 s, refusing picks: the dropper tap still
    // comes, with the injection in hand.
    {"DropperTappedWhileAResetsHintSlides", Dropper, Interference::DropperTappedAfterAReset, 1.75},
};

void PrintTo(const SoftLockCase& c, std::ostream* os) { *os << c.name; }

class ThroatCompletion : public throat_test::ThroatTest, public ::testing::WithParamInterface<SoftLockCase> {};

TEST_P(ThroatCompletion, TheToolIsFinishedAndTheLevelEndsAtTheOverlay) {
    const SoftLockCase& c = GetParam();
    openPlayField();
    if (c.tool == Injection) {
        inject(1);
        inject(2);
        pickUp(Injection);
        probeOn(scene->injectionSites[3]);
        if (c.event == Interference::FingerLifted) {
            driver().advance(c.at);
            lift();
        } else {
            lift();  // lost: touches are off
            driver().advance(c.at);
            pickUp(Dropper);
            ASSERT_EQ(scene->currentTool, Dropper);
        }
        driver().advance(0.5);
        EXPECT_EQ(scene->toolDone[Injection], 1);
        if (c.event == Interference::OtherToolPicked) {
            EXPECT_EQ(scene->currentTool, Dropper) << "the dropper was taken out of the hand";
            lift();
        }
        driver().advance(2.0);
        allToolsBut(Injection);
    } else {
        dropOn(1);
        pickUp(Dropper);
        probeOn(scene->redSpots[2]);
        lift();
        driver().advance(1.05);
        ASSERT_EQ(scene->dropperWaiting, 1);
        pickUp(Injection);
        probeOn(scene->injectionSites[1]);
        lift();
        driver().advance(c.at);
        ASSERT_GT(scene->hintPicture->getNumberOfRunningActions(), 0u) << "the reset's slide is over";
        driver().tap(centre(scene->toolIcons[Dropper]));
        ASSERT_EQ(scene->dropperWaiting, 0) << "the tap did not reach the dropper";
        ASSERT_NE(scene->currentTool, Dropper);
        driver().advance(1.6);
        EXPECT_EQ(scene->toolDone[Dropper], 1);
        driver().advance(1.5);
        inject(2);
        inject(3);
        driver().advance(1.3);
        allToolsBut(Dropper, Injection);
    }
    driver().advance(1.5);
    for (int n = 1; n <= kToolCount; ++n) EXPECT_EQ(scene->toolDone[n], 1) << "tool " << n;
    EXPECT_TRUE(overlayShown());
}

INSTANTIATE_TEST_SUITE_P(SoftLock, ThroatCompletion, ::testing::ValuesIn(kSoftLockCases),
                         [](const ::testing::TestParamInfo<SoftLockCase>& info) { return std::string(info.param.name); });

}  // namespace
