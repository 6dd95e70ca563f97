// The launch sequence, the life-cycle handlers and the design space.
#include "startup_fixture.h"

#include "app/AppDelegate.h"
#include "core/DesignSpace.h"
#include "audio/AudioEngine.h"
#include "menus/SplashActivity.h"
#include "runtime/GLView.h"
#include "scene/Scene.h"
#include "testing/Driver.h"

using namespace engine;

namespace startup_test {
namespace {

// Adds nothing to the shared fixture, so each test picks its boot: launch() for the whole app,
// bootBare() to prepare the store first, bootWith() to change the window before the launch.
class LaunchTest : public StartupTest {};

TEST_F(LaunchTest, FreshStoreSetsUpTheProcess) {
    launch("fr");

    EXPECT_TRUE(androidLogged("main", "moonclinic_library_init"));
    EXPECT_EQ(LanguageID, 19);
    // The host is told 13 even though LanguageID is 19 for French; the launch does not send the
    // chosen index.
    EXPECT_EQ(argsOf("call_multilang"), std::vector<std::string>{"13"});
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 44);
    EXPECT_FALSE(isIphone);

    EXPECT_FLOAT_EQ(store()->getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(store()->getBoolForKey("Ad_Gravity_Bottom"));
    EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1000);
    // The flag is expected to be false, which a missing key could also read as, so its presence is
    // checked on its own.
    EXPECT_TRUE(store()->hasKey("IsAppOpenFirsTime_Spine"));
    EXPECT_FALSE(store()->getBoolForKey("IsAppOpenFirsTime_Spine"));
    // Every write of the launch reaches the file.
    UserDefault::Entries written = store()->entries();
    store()->reload();
    EXPECT_EQ(store()->entries(), written);

    EXPECT_EQ(argsOf("setTrackerWithTrackingId"), std::vector<std::string>{AppDelegate::trackingId()});
    EXPECT_TRUE(towerPositions.contains("Play"));

    GLContextAttrs attrs = GLView::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
                                attrs.stencilBits}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
    GLView* view = director()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "AndroidSampleProject");
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director()->isDisplayStats());

    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(Driver::sceneName(director()->getRunningScene()), "SplashActivity");
}

TEST_F(LaunchTest, TheLaunchTalksToTheHostAndWritesTheStoreInItsOrder) {
    // A previous run recorded one atlas; the reset clears its flag before anything else.
    bootBare();
    // 1001 is the next free number, so record 1000 is the one the reset has to visit.
    store()->setIntegerForKey("SpineResetData", 1001);
    store()->setStringForKey("1000", "Character1.atlas");
    store()->setBoolForKey("SpineDataFlag_Character1.atlas", true);
    store()->flush();
    launch();

    std::vector<std::string> writes;
    // Settings and flushes are kept in one list, so the expected order also shows that each write
    // is followed by its own flush.
    for (const auto& line : driver().trace())
        if (line.kind == "setting" || line.kind == "flush") writes.push_back(line.kind == "flush" ? "flush" : line.details);
    // The flag is cleared before SpineResetData goes back to 1000. The other way round, a stop in
    // between would lose the number of records to visit and leave the flag set.
    const std::vector<std::string> expected = {
        "SpineDataFlag_Character1.atlas=false", "flush", "SpineIndex=1", "flush", "IsAppOpenFirsTime_Spine=false",
        "flush", "SpineResetData=1000", "flush", "AdScaleRatio=1", "flush", "Scale_Ratio=1", "flush",
        "Ad_Gravity_Bottom=true", "flush"};
    // Just the beginning is compared, since later writes may follow. The size check has to stop
    // the test first, or the iterator below could run past the end.
    ASSERT_GE(writes.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + expected.size()), expected);

    // The host hears the language before the tracker, both before the first scene's calls.
    std::vector<std::string> calls = driver().traceOf("host");
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "HostActivity.call_multilang \"13\"");
    // rfind with position 0 tests for a prefix, so the tracking id that follows is left open here.
    EXPECT_EQ(calls[1].rfind("AnalyticsBridge.setTrackerWithTrackingId ", 0), 0u) << calls[1];
}

TEST_F(LaunchTest, ScreenFactorsAreOneOnAnyWindowAfterTheLaunch) {
    for (Size frame : {Size(1024, 768), Size(2400, 1080), Size(800, 1280)}) {
        bootWith("en", [frame] {
            // Set inside the boot and before launchApp, because the launch creates the view that
            // takes its frame size from it.
            GLView::setDefaultFrameSize(frame);
            launchApp();
        });
        // One even for the portrait window: the factors come from the design size set at launch,
        // which is stretched to fit any frame.
        EXPECT_FLOAT_EQ(POSX(), 1.0f) << frame.width << "x" << frame.height;
        EXPECT_FLOAT_EQ(POSY(), 1.0f);
        EXPECT_FLOAT_EQ(SCALEXY(), 1.0f);
        EXPECT_TRUE(isIphone5);
        EXPECT_EQ(I5_Width, 44);
    }
}

TEST_F(LaunchTest, FactorsFollowTheWindowAtEachUse) {
    bootBare();
    auto* view = GLView::create("probe");
    director()->setOpenGLView(view);
    // 2048 / 1024 gives 2 across and 768 / 768 gives 1 down; SCALEXY is 1.5, midway between them.
    // Nothing is called between the two sizes in this test, so the factors must be worked out anew
    // at each use.
    view->setDesignResolutionSize(2048, 768, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(POSX(), 2.0f);
    EXPECT_FLOAT_EQ(POSY(), 1.0f);
    EXPECT_FLOAT_EQ(SCALEXY(), 1.5f);
    // Portrait: width over 768, height over 1024.
    view->setDesignResolutionSize(768, 2048, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(POSX(), 1.0f);
    EXPECT_FLOAT_EQ(POSY(), 2.0f);
}

// storedID counts only when stored is true; otherwise the device's code decides.
struct LanguageCase {
    const char* device;
    bool stored;
    int storedID;
    int expected;
};

TEST_F(LaunchTest, LanguageComesFromTheStoredChoiceOrTheDevice) {
    // The last index is 54, so 55 is the first that is too high and -1 the first that is too low.
    // Both are stored as real choices and must still be refused.
    const LanguageCase cases[] = {
        {"fr", false, 0, 19}, {"hr", false, 0, 13}, {"lv", false, 0, 13}, {"xx", false, 0, 13},
        {"ja", true, 19, 19}, {"fr", true, 41, 41},
        // A stored index that names no language falls back to the device.
        {"fr", true, 55, 19}, {"ja", true, -1, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.stored ? " stored " + std::to_string(c.storedID) : ""));
        // The case's choice is written under a bare boot and flushed, and the launch after it is
        // the restart that reads it.
        bootBare(c.device);
        // One data folder for every case: each writes its own choice (or its absence).
        store()->setBoolForKey("IsLocalAppLanguage", c.stored);
        store()->setIntegerForKey("MyMultiLanguageID", c.storedID);
        store()->flush();
        launch(c.device);
        EXPECT_EQ(LanguageID, c.expected);
        EXPECT_EQ(argsOf("call_multilang"), std::vector<std::string>{"13"});
    }
}

// The two switches as the game holds them, and the volumes expected once the app is back in front:
// 0.5 for music that is on, 1 for effects that are on, 0 for what is off.
struct SwitchCase {
    int music, effects;
    float musicVolume, effectsVolume;
};

TEST_F(LaunchTest, BackgroundMutesAndForegroundRestoresOnlyTheSwitchesThatAreOn) {
    const SwitchCase cases[] = {{1, 1, 0.5f, 1.0f}, {0, 1, 0.0f, 1.0f}, {1, 0, 0.5f, 0.0f}, {0, 0, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        launch();
        AudioEngine* audio = AudioEngine::getInstance();
        audio->playBackgroundMusic("main music.mp3", true);
        unsigned voice = audio->playEffect("Tap Button.mp3", true);
        // Set after the launch, so the handlers below see this case's switches.
        music = c.music;
        effects = c.effects;

        GameApplication::getInstance()->applicationDidEnterBackground();
        EXPECT_TRUE(director()->isPaused());
        EXPECT_TRUE(audio->isEffectPaused(voice));
        // Going to the background mutes both in every case, whatever the switches say.
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "muted music plays on";

        GameApplication::getInstance()->applicationWillEnterForeground();
        EXPECT_FALSE(director()->isPaused());
        // Pausing and volume are separate: the voice runs again even when effects are off, and is
        // then kept silent by its volume of 0.
        EXPECT_FALSE(audio->isEffectPaused(voice));
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effectsVolume);
    }
}

TEST_F(LaunchTest, AHostWithoutMethodsStillLaunches) {
    bootBare();
    host()->setAllMethodsMissing(true);
    // boot() would install a fresh host, so launch on this one directly.
    launchApp();
    // Nothing was recorded as called, yet the launch carried on past the failed lookup to the
    // tracker and the first scene.
    EXPECT_TRUE(host()->callsOf("call_multilang").empty());
    EXPECT_TRUE(androidLogged("GoogleAnalyticsJni", "Failed to find static method of setTrackerWithTrackingId"));
    EXPECT_NE(director()->getRunningScene(), nullptr);
    // The failing paths must leave no local references behind either.
    EXPECT_EQ(host()->liveLocalRefs(), 0);
}

TEST_F(LaunchTest, TheInitEntryMakesOneApplicationObject) {
    moonclinic_library_init(nullptr);
    GameApplication* first = GameApplication::getInstance();
    // A second call of the entry must keep the first object; a new one would leave earlier
    // pointers to the application out of date.
    moonclinic_library_init(nullptr);
    EXPECT_EQ(GameApplication::getInstance(), first);
    EXPECT_NE(dynamic_cast<AppDelegate*>(first), nullptr);
}

}  // namespace
}  // namespace startup_test
