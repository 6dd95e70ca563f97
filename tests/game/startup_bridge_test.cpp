// The host bridge, the analytics facade and the natives through the main-thread queue.
#include "startup_fixture.h"

#include <functional>

#include "host/MainThreadQueue.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/HostBridge.h"
#include "toolkit/HostClasses.h"
#include "toolkit/demoClass.h"

using namespace engine;

namespace startup_test {
namespace {

// Boots the whole app before each test, then empties the host's call record and the captured log.
// The launch itself talks to the host (it sends a "13" through call_multilang), so without the two
// clears argsOf and calledMethods would report the launch's calls ahead of the test's own.
class BridgeTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        launch();
        host()->clearCalls();
        LogCapture::instance().clear();
    }
    /// The methods of the calls recorded so far, in order.
    std::vector<std::string> calledMethods() {
        std::vector<std::string> out;
        // The host records lookups as well as calls, so the list is narrowed to the two call
        // kinds. A method that was looked up but not found therefore leaves no name here.
        for (const auto& call : host()->calls())
            if (call.kind == HostCall::Kind::CallStatic || call.kind == HostCall::Kind::CallInstance)
                out.push_back(call.method);
        return out;
    }
};

TEST_F(BridgeTest, LanguageCodeGoesAsDecimalText) {
    demoClass::My_LanguageCodeIs(5);
    demoClass::My_LanguageCodeIs(13);
    // argsOf gathers the arguments of both calls in order, so this one comparison checks the
    // number-to-text step and the sequence.
    EXPECT_EQ(argsOf("call_multilang"), (std::vector<std::string>{"5", "13"}));
    auto calls = host()->callsOf("call_multilang");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].role, "HostActivity");
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
}

// A plain TEST without the fixture, because the mapping between roles and class paths works with
// no engine booted.
TEST(HostClassesTest, EveryClassIsNamedUnderItsRole) {
    for (const char* role : {"HostActivity", "HostBridge", "EngineActivity", "AnalyticsBridge",
                             "QuelbrixActivityWithoutMoreRate", "EngineGLSurfaceView"}) {
        const std::string path = HostClasses::pathOf(role);
        EXPECT_EQ(path, HostClasses::kPackage + role);
        // Round trip: the path built from a role must lead back to that same role, or recorded
        // calls could not be matched by role in the tests below.
        EXPECT_EQ(engine::HostPlatform::roleOf(path), role);
    }
    // Being in the right package is not enough: an unlisted class gives an empty role, and an
    // unlisted role gives an empty path.
    EXPECT_EQ(engine::HostPlatform::roleOf(HostClasses::kPackage + "Other"), "");
    EXPECT_EQ(HostClasses::pathOf("Nope"), "");
}

TEST_F(BridgeTest, CallsNameTheirHostMethodAndReleaseWhatTheyGet) {
    struct Case {
        // A bare function pointer, so functions without arguments go into the table directly, and
        // those with an argument are wrapped in lambdas that capture nothing.
        void (*call)();
        const char* role;
        const char* method;
    };
    const Case cases[] = {
        {demoClass::ZEMPromotion_HideMoreButton, "HostActivity", "hideMore"},
        {demoClass::ZEMPromotion_ShowMoreButton, "HostActivity", "showMore"},
        {[] { demoClass::ZEMPromotion_ShowHomeScreenPopup(true); }, "HostActivity", "mainScreenTrue"},
        {[] { demoClass::ZEMPromotion_ShowHomeScreenPopup(false); }, "HostActivity", "mainScreenFalse"},
        {demoClass::getInstance, "HostActivity", "getInstance"},
        {demoClass::Open_Share_Sheet, "HostBridge", "SaveImageAndroidJNI"},
        {demoClass::ShowFullScreenAd, "EngineActivity", "showInterstitialAd"},
        {demoClass::ShowAdColonyAd, "QuelbrixActivityWithoutMoreRate", "showAdColonyVideoAd"},
        {[] { demoClass::setMultiTouchOn(true); }, "EngineGLSurfaceView", "multitouchon"},
        {[] { demoClass::saveToGallry("shot.png"); }, "HostBridge", "SaveImageToGallery"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // The record starts empty for each row, so a size of one means the row made exactly one
        // call of its method.
        host()->clearCalls();
        c.call();
        auto calls = host()->callsOf(c.method);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].role, c.role);
        // Checked after each row, so a local reference that stays behind is pinned on the call
        // that left it.
        EXPECT_EQ(host()->liveLocalRefs(), 0);
    }
    // The loop has already called Open_Share_Sheet and hideMore; without this clear argsOf would
    // return the picture name twice.
    host()->clearCalls();
    demoClass::Open_Share_Sheet();
    EXPECT_EQ(argsOf("SaveImageAndroidJNI"), std::vector<std::string>{"Image_Save.png"});
    demoClass::ZEMPromotion_HideMoreButton();
    // hideMore takes nothing and returns a HostActivity object, so even a call whose result is
    // unused has a reference to give back.
    EXPECT_EQ(host()->callsOf("hideMore")[0].signature, "()L" + HostClasses::HostActivity + ";");
}

TEST_F(BridgeTest, MissingMethodsAreSilentInTheBridgeAndLoggedByAnalytics) {
    host()->setAllMethodsMissing(true);
    demoClass::ZEMPromotion_HideMoreButton();
    demoClass::My_LanguageCodeIs(13);
    demoClass::Show_Banner();
    // Three bridge calls have failed their lookup by now, and the log is still empty, so the two
    // lines read further down both come from sendScreen.
    EXPECT_TRUE(LogCapture::instance().lines().empty());
    EXPECT_TRUE(calledMethods().empty());

    GoogleAnalytics::sendScreen("Moonclinic : Ear_surgeryView");
    const auto& lines = LogCapture::instance().lines();
    ASSERT_EQ(lines.size(), 2u);
    // The first line is written even though the lookup fails; the second then names the method
    // that was not found.
    EXPECT_EQ(lines[0].text, "called");
    EXPECT_EQ(lines[1].text, "Failed to find static method of sendScreen");
    for (const auto& line : lines) {
        EXPECT_EQ(line.kind, LogLine::Kind::Android);
        EXPECT_EQ(line.tag, "GoogleAnalyticsJni");
        EXPECT_EQ(line.priority, LogPriority::Debug);
    }
}

TEST_F(BridgeTest, AnalyticsCallsCarryTheirSignatures) {
    GoogleAnalytics::sendScreen("Moonclinic : Level_Screen");
    GoogleAnalytics::sendEvent("a", "b", "c", 7);
    GoogleAnalytics::setCustomDimension(2, "x");
    GoogleAnalytics::setDispatchInterval(30);
    GoogleAnalytics::setTrackUncaughtExceptions(true);
    std::vector<std::string> signatures;
    for (const auto& call : host()->calls())
        if (call.kind == HostCall::Kind::CallStatic) {
            EXPECT_EQ(call.role, "AnalyticsBridge");
            // Name and JNI signature are joined, so one comparison covers the order, the method
            // and its argument types. For sendEvent that is three strings and an int, ending in
            // "I)V"; the Z of the last entry is a boolean.
            signatures.push_back(call.method + call.signature);
        }
    EXPECT_EQ(signatures, (std::vector<std::string>{
                              "sendScreen(Ljava/lang/String;)V",
                              "sendEvent(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                              "setCustomDimension(ILjava/lang/String;)V",
                              "setDispatchInterval(I)V",
                              "setTrackUncaughtExceptions(Z)V",
                          }));
    EXPECT_EQ(argsOf("sendScreen"), std::vector<std::string>{"Moonclinic : Level_Screen"});
}

TEST_F(BridgeTest, BannerCallsStopWhenTheActivityHasNoAd) {
    demoClass::Show_Banner();
    demoClass::Hide_Banner();
    // Show and hide each ask the activity for the ad again, hence getAd twice: the ad object is
    // not kept from one call to the next.
    EXPECT_EQ(calledMethods(), (std::vector<std::string>{"getAd", "adshow", "getAd", "adhide"}));
    EXPECT_EQ(host()->liveLocalRefs(), 0);

    host()->clearCalls();
    host()->removeMethod(HostClasses::HostActivity, "getAd");
    demoClass::Show_Banner();
    // The whole record is read here, not calledMethods, because a failed lookup is the one entry
    // expected. A second entry would mean the code went on towards adshow without an ad.
    ASSERT_EQ(host()->calls().size(), 1u);
    EXPECT_EQ(host()->calls()[0].kind, HostCall::Kind::FindStatic);
}

TEST_F(BridgeTest, NativesRunAtTheStartOfTheNextFrame) {
    // Each native only posts its work from the host's thread; the work shows after one frame.
    struct Case {
        const char* name;
        void (*native)();
        // A std::function, since these checks capture the test object, while the natives capture
        // nothing and fit a plain pointer.
        std::function<bool()> done;
    };
    // The order of the rows matters. The second sets the ad flag to true and the third sets it
    // back to false, which is the value the store is expected to hold at the end. In the first row
    // the text "41" becomes a ScalePixels of 42, while the log line keeps the 41.
    const Case cases[] = {
        {"ScaleMyView", [] { HostBridge::ScaleMyView("41"); },
         [this] { return ScalePixels == 42.0f && logged("41 View Scale"); }},
        {"isAdColonyAdAvailable", HostBridge::isAdColonyAdAvailable,
         [this] {
             // The check also runs before the native's work has been done, when there may be no
             // message box yet, so empty() has to come before back().
             return !host()->messageBoxes().empty() && host()->messageBoxes().back().first == "AdColony ad Available" &&
                    demoClass::isAdcolonyAdAvailable();
         }},
        {"AdColonyVideoShown", HostBridge::AdColonyVideoShown,
         [this] {
             return !host()->messageBoxes().empty() &&
                    host()->messageBoxes().back().first == "AdColony Video Compelte" &&
                    !demoClass::isAdcolonyAdAvailable();
         }},
        {"saveShareCallback", HostBridge::saveShareCallback, [this] { return logged("Sharing Done"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host()->clearCalls();
        LogCapture::instance().clear();
        // Reset so that the 42 can come from nothing but this run's work.
        ScalePixels = 0;
        c.native();
        EXPECT_FALSE(c.done()) << "nothing runs on the host's thread";
        // One native posts one piece of work; the single frame below must drain it.
        EXPECT_EQ(MainThreadQueue::getInstance().pending(), 1u);
        driver().frames(1);
        EXPECT_TRUE(c.done());
        EXPECT_EQ(MainThreadQueue::getInstance().pending(), 0u);
    }
    // The availability writes were flushed: a restart reads the last one.
    store()->reload();
    // A missing key could read as false too, so its presence is checked first. The false is then
    // known to be the write made by AdColonyVideoShown.
    EXPECT_TRUE(store()->hasKey("isAdColonyAdAvailable"));
    EXPECT_FALSE(store()->getBoolForKey("isAdColonyAdAvailable"));
}

}  // namespace
}  // namespace startup_test
