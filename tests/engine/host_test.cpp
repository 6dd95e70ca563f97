#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "base/Log.h"
#include "host/Host.h"
#include "host/InProcessHost.h"
#include "host/MainThreadQueue.h"

using engine::HostArg;
using engine::HostCall;
using engine::HostValue;
using engine::InProcessHost;

namespace {

// Host classes of a made-up host, named to the host layer under their roles.
struct TestClasses {
    // The package prefix is declared first because the paths below are built from it during static
    // initialisation, in this order.
    static inline const std::string kPackage = "test/host/";
    static inline const std::string HostActivity = kPackage + "HostActivity";
    static inline const std::string HostBridge = kPackage + "HostBridge";
    static inline const std::string EngineActivity = kPackage + "EngineActivity";
    static inline const std::string AnalyticsBridge = kPackage + "AnalyticsBridge";
    // Registers each path under its last part, found by cutting off the prefix:
    // "test/host/HostBridge" gets the role "HostBridge".
    TestClasses() {
        for (const std::string* path : {&HostActivity, &HostBridge, &EngineActivity, &AnalyticsBridge})
            engine::HostPlatform::nameClass(*path, path->substr(kPackage.size()));
    }
};
// Constructing this global registers the names before any test runs. The object itself is not used
// again.
const TestClasses kNamed;
using HostClasses = TestClasses;

// Works out to "()Ltest/host/HostActivity;", a method without arguments that returns an object of
// that class.
const std::string kObjectSig = "()L" + HostClasses::HostActivity + ";";

TEST(HostTest, EveryLookupAndCallIsRecordedInOrder) {
    InProcessHost host;
    std::vector<std::string> heard;
    host.setCallListener([&](const HostCall& call) { heard.push_back(call.method); });
    ASSERT_TRUE(host.findStaticMethod(HostClasses::HostActivity, "call_multilang", "(Ljava/lang/String;)V"));
    host.callStatic(HostClasses::HostActivity, "call_multilang", "(Ljava/lang/String;)V", {std::string("13")});
    host.callStatic(HostClasses::AnalyticsBridge, "sendEvent",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                    {std::string("a"), std::string("b"), std::string("c"), 5});

    const auto& calls = host.calls();
    // One lookup and two calls make three entries. The sendEvent call had no lookup before it, and
    // callStatic adds none of its own to the log.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, HostCall::Kind::FindStatic);
    EXPECT_EQ(calls[0].role, "HostActivity");
    EXPECT_EQ(calls[0].classPath, HostClasses::HostActivity);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[1].kind, HostCall::Kind::CallStatic);
    ASSERT_EQ(calls[1].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[1].args[0]), "13");
    // For display, strings are put in quotes and integers are not, so the text "5" and the number
    // 5 can be told apart.
    EXPECT_EQ(engine::HostPlatform::argText(calls[1].args[0]), "\"13\"");
    EXPECT_EQ(engine::HostPlatform::argText(calls[2].args[3]), "5");
    EXPECT_EQ(calls[2].role, "AnalyticsBridge");
    EXPECT_EQ(heard, (std::vector<std::string>{"call_multilang", "call_multilang", "sendEvent"}));
    // The listener hears the lookup as well, but callsOf counts only the real call.
    EXPECT_EQ(host.callsOf("call_multilang").size(), 1u);
}

TEST(HostTest, ObjectResultsAreDummyObjectsAndLocalReferencesBalance) {
    InProcessHost host;
    HostValue activity = host.callStatic(HostClasses::HostActivity, "getAd", kObjectSig, {});
    EXPECT_EQ(activity.kind, HostValue::Kind::Object);
    EXPECT_EQ(activity.classPath, HostClasses::HostActivity);
    EXPECT_NE(activity.handle, 0u);
    HostValue none = host.callStatic(HostClasses::EngineActivity, "showInterstitialAd", "()V", {});
    EXPECT_FALSE(none.isRef());

    // String arguments are converted for the call and released after it; the object result
    // waits for the caller.
    host.callStatic(HostClasses::HostBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V",
                    {std::string("Image_Save.png")});
    // The one live reference is the activity. The string made for the save call has already been
    // released.
    EXPECT_EQ(host.liveLocalRefs(), 1);
    ASSERT_TRUE(host.findInstanceMethod(activity, "adshow", "()V"));
    host.callInstance(activity, "adshow", "()V", {});
    host.deleteLocalRef(activity);
    host.deleteLocalRef(none);  // void: nothing to release
    EXPECT_EQ(host.liveLocalRefs(), 0);
    // Two were created in all: the activity and that converted string. The void results made none.
    EXPECT_EQ(host.localRefsCreated(), 2);
    EXPECT_EQ(host.badReleases(), 0);
    // The local HostValue still carries its old handle after the release, so the host has to
    // notice that the handle is no longer live.
    host.deleteLocalRef(activity);
    EXPECT_EQ(host.badReleases(), 1) << "a second release is caught";

    HostValue text = host.newString("5");
    EXPECT_EQ(text.kind, HostValue::Kind::String);
    EXPECT_EQ(text.text, "5");
    // A string made directly is a local reference like a returned object, and the caller must
    // release it.
    host.deleteLocalRef(text);
    EXPECT_EQ(host.liveLocalRefs(), 0);
}

TEST(HostTest, StaticAndInstanceCallsRecordTheirTargetAndResultAlike) {
    InProcessHost host;
    HostValue activity = host.callStatic(HostClasses::HostActivity, "getInstance", kObjectSig, {});
    HostValue named = host.callInstance(activity, "name", "(Ljava/lang/String;)Ljava/lang/String;",
                                        {std::string("x")});
    const auto& calls = host.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].object.isRef()) << "a static call has no target";
    // The recorded result equals the value given to the caller, so a later call's target can be
    // matched to the call that produced it.
    EXPECT_EQ(calls[0].result, activity);
    EXPECT_EQ(calls[1].object, activity);
    EXPECT_EQ(calls[1].result, named);
    EXPECT_EQ(named.kind, HostValue::Kind::String);
    // The instance call names no class itself; the role comes from the class path of its target
    // object.
    EXPECT_EQ(calls[1].role, "HostActivity");
    // Both convert their string argument for the call alone: only the two results are live.
    EXPECT_EQ(host.liveLocalRefs(), 2);
    // Three were created: the activity, the converted "x" and the returned string.
    EXPECT_EQ(host.localRefsCreated(), 3);
    host.deleteLocalRef(named);
    host.deleteLocalRef(activity);
    EXPECT_EQ(host.liveLocalRefs(), 0);
}

TEST(HostTest, RemovedMethodsFailTheirLookupAndDoNothing) {
    InProcessHost host;
    // Removal goes by class and method name together, which is why the same method on another
    // class is still found below.
    host.removeMethod(HostClasses::AnalyticsBridge, "sendScreen");
    EXPECT_FALSE(host.findStaticMethod(HostClasses::AnalyticsBridge, "sendScreen", "(Ljava/lang/String;)V"));
    // A failed lookup is logged too, with found set to false.
    EXPECT_FALSE(host.calls().back().found);
    EXPECT_TRUE(host.findStaticMethod(HostClasses::HostActivity, "sendScreen", "(Ljava/lang/String;)V"))
        << "only that class lost it";

    host.removeMethod(HostClasses::HostActivity, "getAd");
    // A call to a missing method returns a value that is not a reference and creates none, so
    // there is nothing to release.
    EXPECT_FALSE(host.callStatic(HostClasses::HostActivity, "getAd", kObjectSig, {}).isRef());
    EXPECT_EQ(host.liveLocalRefs(), 0);

    // An instance method missing on the object's class.
    HostValue activity = host.callStatic(HostClasses::HostActivity, "getInstance", kObjectSig, {});
    // The object already exists when its method is taken away; the lookup uses the state at the
    // time of asking.
    host.removeMethod(HostClasses::HostActivity, "adhide");
    EXPECT_FALSE(host.findInstanceMethod(activity, "adhide", "()V"));
    EXPECT_FALSE(host.findInstanceMethod(HostValue{}, "adshow", "()V")) << "no object, no method";
    host.deleteLocalRef(activity);

    host.restoreMethod(HostClasses::AnalyticsBridge, "sendScreen");
    EXPECT_TRUE(host.findStaticMethod(HostClasses::AnalyticsBridge, "sendScreen", "(Ljava/lang/String;)V"));
    // This switch makes lookups fail without naming methods one by one, and turning it off brings
    // them back.
    host.setAllMethodsMissing(true);
    EXPECT_FALSE(host.findStaticMethod(HostClasses::HostBridge, "anything", "()V"));
    host.setAllMethodsMissing(false);
    EXPECT_TRUE(host.findStaticMethod(HostClasses::HostBridge, "anything", "()V"));
}

TEST(HostTest, DeviceServicesAreRecorded) {
    InProcessHost host;
    EXPECT_EQ(host.deviceLanguageCode(), "en");
    host.setDeviceLanguageCode("fr");
    EXPECT_EQ(host.deviceLanguageCode(), "fr");
    host.messageBox("AdColony ad Available", "AdColony ad Available");
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].first, "AdColony ad Available");
    // A message box lands in two places, its own list and the common call log.
    EXPECT_EQ(host.calls().back().kind, HostCall::Kind::MessageBox);
    host.createGLView("Moonclinic");
    EXPECT_EQ(host.glViews(), std::vector<std::string>{"Moonclinic"});
    // Clearing the calls empties the message box list along with the log.
    host.clearCalls();
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(host.messageBoxes().empty());
}

TEST(HostTest, SignaturesAndRoles) {
    EXPECT_TRUE(engine::HostPlatform::returnsObject(kObjectSig));
    EXPECT_FALSE(engine::HostPlatform::returnsObject("(Ljava/lang/String;)V"));
    // Text that is not a signature is answered with false, not with an error.
    EXPECT_FALSE(engine::HostPlatform::returnsObject("garbage"));
    EXPECT_EQ(engine::HostPlatform::returnClass(kObjectSig), HostClasses::HostActivity);
    EXPECT_EQ(engine::HostPlatform::returnClass("()V"), "");
    // A return type that is cut off after the L, with no name and no closing semicolon, gives an
    // empty class name.
    EXPECT_EQ(engine::HostPlatform::returnClass("()L"), "");

    // Roles are what the game names; anything else has none.
    EXPECT_EQ(engine::HostPlatform::roleOf(HostClasses::HostBridge), "HostBridge");
    EXPECT_EQ(engine::HostPlatform::roleOf("java/lang/String"), "");
    // Sharing the package prefix is not enough: a path has a role only once it has been named.
    EXPECT_EQ(engine::HostPlatform::roleOf(HostClasses::kPackage + "Other"), "");
    // Naming is a static call, so it takes effect without any host object.
    engine::HostPlatform::nameClass(HostClasses::kPackage + "Other", "Other");
    EXPECT_EQ(engine::HostPlatform::roleOf(HostClasses::kPackage + "Other"), "Other");

}

TEST(HostTest, TheProcessHostDefaultsToAnInProcessHostAndCanBeReplaced) {
    // Earlier code in the process may have installed or used a host, so the test starts from a
    // reset one.
    engine::Host::reset();
    InProcessHost* first = engine::Host::inProcess();
    ASSERT_NE(first, nullptr);
    engine::Host::get().findStaticMethod(HostClasses::HostActivity, "hideMore", kObjectSig);
    // The lookup made through get() shows up in the log of the host from inProcess(), so both
    // reach the same object.
    EXPECT_EQ(first->calls().size(), 1u);

    // The test keeps its own share of this host. It therefore stays alive after the reset below,
    // and comparing addresses cannot be fooled by reused memory.
    auto mine = std::make_shared<InProcessHost>();
    engine::Host::set(mine);
    EXPECT_EQ(&engine::Host::get(), mine.get());
    engine::Host::reset();
    EXPECT_NE(engine::Host::inProcess(), mine.get());
    EXPECT_TRUE(engine::Host::inProcess()->calls().empty());
}

TEST(MainThreadQueueTest, TasksFromOtherThreadsRunOnDrainInPostingOrder) {
    engine::MainThreadQueue queue;
    // Four threads with 500 tasks each must give 2,000 runs in total.
    constexpr int kThreads = 4, kPerThread = 500;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // t and i are captured by value because the task may run long after this loop has
            // moved on or ended; seen is captured by reference and lives in the test body.
            for (int i = 0; i < kPerThread; ++i) queue.post([&, t, i] { seen[t].push_back(i); });
        });
    std::size_t ran = 0;
    // A separate thread does the joining so that this one is free to drain while tasks are still
    // being posted. The flag is atomic because it is set there and read here.
    std::thread joiner([&] {
        for (auto& thread : threads) thread.join();
        done = true;
    });
    while (!done) ran += queue.drain();
    joiner.join();
    // Tasks may arrive between the last drain in the loop and the moment done is seen. All posting
    // threads have finished by now, so one more drain collects the rest.
    ran += queue.drain();
    EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kPerThread));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        // Order is checked within each posting thread only; how the four threads interleave is
        // left open.
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(MainThreadQueueTest, TasksPostedWhileDrainingWaitForTheNextDrain) {
    engine::MainThreadQueue queue;
    std::vector<std::string> order;
    queue.post([&] {
        order.push_back("first");
        queue.post([&] { order.push_back("posted during drain"); });
        // A drain called from inside a task returns 0 and runs nothing, so the tasks queued behind
        // this one keep their turn.
        EXPECT_EQ(queue.drain(), 0u) << "no nested drain";
    });
    queue.post([&] { throw std::runtime_error("boom"); });
    queue.post([&] { order.push_back("after a throwing task"); });
    // The count covers the task that threw as well, and its exception neither leaves drain nor
    // stops the task after it.
    EXPECT_EQ(queue.drain(), 3u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "after a throwing task"}));
    EXPECT_TRUE(engine::LogCapture::instance().contains("main-thread task failed: boom"));
    // What remains is the task posted from inside the first one; it was held back for the next
    // drain.
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(order.back(), "posted during drain");
    queue.post([] {});
    // Clearing drops waiting tasks without running them, so the next drain finds none.
    queue.clear();
    EXPECT_EQ(queue.drain(), 0u);
}

}  // namespace
