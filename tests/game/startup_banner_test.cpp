// The banner room: the host's report, the squeeze of the running scene and the scene switches.
#include "startup_fixture.h"

#include <climits>

#include "scene/Scene.h"
#include "toolkit/BannerRoom.h"
#include "toolkit/HostBridge.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace startup_test {
namespace {

// A host report travels as text: it is parsed, turned into a ratio of (number + 1) / 100, stored
// under Scale_Ratio and applied to the running scene's height over half a second. Scenes that come
// in later take their height from the stored values at the moment of the switch. The tests feed
// either end of that path, a report or a stored value, and read the scale, the store and the log.
// ScalePixels and the store are shared state, so each test begins with a fresh launch and a plain
// scene.
class BannerTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        launch();
        // A plain scene in place of the splash, so nothing else switches scenes meanwhile.
        director()->replaceScene(Scene::create());
        driver().frames(1);
        // The listener is set last, so that writes made during the launch are not counted.
        store()->setWriteListener([this](const std::string& key, const std::string&) {
            if (key == "Scale_Ratio") ++ratioWrites;
        });
    }
    Scene* running() { return director()->getRunningScene(); }
    /// The host reports `text` (from its own thread), then a frame runs the work.
    void report(const std::string& text) {
        HostBridge::ScaleMyView(text);
        driver().frames(1);
    }

    // Counts writes rather than comparing values, so a ratio stored again unchanged would also be
    // noticed.
    int ratioWrites = 0;
};

TEST_F(BannerTest, HostNumbersReadLikeTheCLibraryWithoutOverflow) {
    struct Case {
        const char* text;
        BannerRoom::Reading reading;
        int number;
    };
    // Leading spaces, a plus sign and trailing text are accepted, but a space after the sign
    // leaves no digits. 0 to 99 is usable; from 100 the ratio would pass one, and from 2147483648
    // the number no longer fits an int. A negative number is reported as negative however long it
    // is.
    const Case cases[] = {
        {"89", BannerRoom::Reading::Ok, 89},
        {"99", BannerRoom::Reading::Ok, 99},
        {"0", BannerRoom::Reading::Ok, 0},
        {"  +7px", BannerRoom::Reading::Ok, 7},
        {"-0", BannerRoom::Reading::Ok, 0},
        {"", BannerRoom::Reading::NoDigits, 0},
        {"banner", BannerRoom::Reading::NoDigits, 0},
        {"- 5", BannerRoom::Reading::NoDigits, 0},
        {"-5", BannerRoom::Reading::Negative, 0},
        {"-99999999999999999999", BannerRoom::Reading::Negative, 0},
        {"100", BannerRoom::Reading::AboveOne, 0},
        {"2147483647", BannerRoom::Reading::AboveOne, 0},
        {"2147483648", BannerRoom::Reading::Overflow, 0},
        {"99999999999999999999999999", BannerRoom::Reading::Overflow, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, which proves that a refused text also writes the
        // number, as 0.
        int number = -1;
        EXPECT_EQ(BannerRoom::readHostNumber(c.text, number), c.reading) << '"' << c.text << '"';
        EXPECT_EQ(number, c.number) << '"' << c.text << '"';
    }
}

TEST_F(BannerTest, AReportOf89SqueezesTheSceneFromTheTopAndCarriesOver) {
    report("89");
    // 89 + 1 = 90 of 100, hence the stored 0.9. It is stored at once, while the scene is still
    // shrinking.
    EXPECT_FLOAT_EQ(ScalePixels, 90.0f);
    EXPECT_EQ(running()->getAnchorPoint(), Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(store()->getFloatForKey("Scale_Ratio"), 0.9f);
    EXPECT_TRUE(logged("89 View Scale"));
    // Half of the half second gives half of the way from 1.0 to 0.9, which is 0.95. The squeeze is
    // vertical, so the width stays at 1.0.
    driver().advance(0.25);
    EXPECT_NEAR(running()->getScaleY(), 0.95f, 0.01f);
    EXPECT_FLOAT_EQ(running()->getScaleX(), 1.0f);
    driver().advance(0.3);
    EXPECT_FLOAT_EQ(running()->getScaleY(), 0.9f);

    // Through a fade the transition scene and then the incoming scene start squeezed.
    Scene* outgoing = running();
    Scene* next = Scene::create();
    auto* fade = TransitionRoundFade::create(0.25f, next);
    // The scales are read with no frame in between: the switch itself squeezes the fade and puts
    // the outgoing scene back to full height.
    director()->replaceScene(fade);
    EXPECT_FLOAT_EQ(fade->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(outgoing->getScaleY(), 1.0f);
    driver().advance(0.5);
    ASSERT_EQ(running(), next);
    EXPECT_FLOAT_EQ(next->getScaleY(), 0.9f);
}

// 99 + 1 = 100 gives a ratio of 1.0, so there is nothing to squeeze: no action starts and nothing
// is stored.
TEST_F(BannerTest, AReportOf99LeavesAnUnsqueezedSceneAlone) {
    report("99");
    EXPECT_FLOAT_EQ(running()->getScaleY(), 1.0f);
    EXPECT_EQ(running()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(ratioWrites, 0);
}

TEST_F(BannerTest, ASecondReportDuringTheSqueezeStartsItAgain) {
    report("89");
    // The scene stands near 0.95 when the second report comes. Carrying on from there would fail
    // the check above 0.95 below.
    driver().advance(0.25);
    report("79");
    EXPECT_LT(running()->getScaleY(), 1.0f);
    EXPECT_GT(running()->getScaleY(), 0.95f) << "jumped back to 1.0 and started again";
    driver().advance(0.6);
    EXPECT_FLOAT_EQ(running()->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("Scale_Ratio"), 0.8f);
}

TEST_F(BannerTest, BadReportsAreIgnoredWithALogLine) {
    // One text for each refusal: no digits, negative, overflow and above one.
    for (const char* text : {"banner", "-5", "99999999999999999999", "150"}) {
        SCOPED_TRACE(text);
        // Cleared for each text, or the line logged for an earlier one would satisfy the check.
        LogCapture::instance().clear();
        report(text);
        driver().advance(0.6);
        EXPECT_FLOAT_EQ(running()->getScaleY(), 1.0f);
        EXPECT_FLOAT_EQ(ScalePixels, 100.0f);
        EXPECT_TRUE(LogCapture::instance().contains("ScaleMyView: ignored"));
    }
    EXPECT_EQ(ratioWrites, 0);
}

TEST_F(BannerTest, BottomGravitySqueezesAboutTheBottomWithTheSameRatio) {
    // With this flag false the anchor moves to the bottom edge; the ratio is worked out as before.
    store()->setBoolForKey("Ad_Gravity_Bottom", false);
    report("89");
    EXPECT_EQ(running()->getAnchorPoint(), Vec2(0.5f, 0.0f));
    driver().advance(0.6);
    EXPECT_FLOAT_EQ(running()->getScaleY(), 0.9f);
}

TEST_F(BannerTest, PushAndPopApplyAStoredAdRatioOnlyInZeroToOne) {
    struct Case {
        float stored;
        float expected;
    };
    // Zero is outside the range and one is inside. A value outside leaves the pushed scene at full
    // height.
    const Case cases[] = {{0.8f, 0.8f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {0.0f, 1.0f}, {-0.5f, 1.0f}};
    store()->setBoolForKey("AdView", true);
    store()->setBoolForKey("isAdLoaded", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store()->setFloatForKey("AdScaleRatio", c.stored);
        Scene* pushed = Scene::create();
        director()->pushScene(pushed);
        EXPECT_FLOAT_EQ(pushed->getScaleY(), c.expected);
        // A frame after the push and one after the pop let each switch finish, so every case
        // starts from the same plain scene.
        driver().frames(1);
        director()->popScene();
        driver().frames(1);
    }
}

// The value goes straight into the store and so bypasses the parsing of reports; the scene switch
// has to check the range itself.
TEST_F(BannerTest, ACorruptStoredRatioIsNotApplied) {
    store()->setFloatForKey("Scale_Ratio", -3.0f);
    Scene* next = Scene::create();
    director()->replaceScene(next);
    EXPECT_FLOAT_EQ(next->getScaleY(), 1.0f);
}

}  // namespace
}  // namespace startup_test
