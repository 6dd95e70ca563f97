// The runner's trace: each kind of line as the game's calls produce it, the FAIL line last with
// exit status 1, and what the non-game commands (dump, snapshot, type) do. A small probe scene
// stands in for the game so the expected lines are exact.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "app/LibraryInit.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/Ref.h"
#include "host/Host.h"
#include "io/FileUtils.h"
#include "io/UserDefault.h"
#include "moonclinic/Runner.h"
#include "testing/Driver.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerKeyboard.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/Touch.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "toolkit/HostClasses.h"
#include "toolkit/SkeletonDataCache.h"

namespace {

using moonclinic::Runner;

// Adds nothing to Node except a class name of its own, which is what "expect node" and "until
// node" look for.
class LateNode : public engine::Node {};

// Gives the second scene a name in the trace. The scene itself is a plain engine::Scene, and the
// trace reports it by the class of the layer it holds.
class SecondLayer : public engine::Layer {
public:
    static SecondLayer* create() { return engine::createAutoreleased<SecondLayer>(); }
};

// Logs each touch phase with its id, point and frame, so several fingers and shared frames show.
void logTouch(const char* phase, engine::Touch* touch) {
    // Touch ids count from 0 and script fingers from 1, so finger 2 is logged as touch 1. The
    // frame number is cast to match %llu, whatever integer type the director returns.
    engine::log("touch %d %s %g,%g in frame %llu", touch->getID(), phase, touch->getLocation().x,
                touch->getLocation().y, static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames()));
}

// Does one of each thing the trace reports, and answers touches: a tap right of x = 900 moves
// on to SecondLayer; every touch start plays "Tap Button.mp3". Touches and the back key are logged.
class ProbeLayer : public engine::Layer {
public:
    static ProbeLayer* create() { return engine::createAutoreleased<ProbeLayer>(); }

    // The draw and the language are logged here because they are the way a test can see that
    // --seed and --language reached the game. The draw comes first, so it is the one a test
    // repeats with the same seed.
    bool init() override {
        if (!Layer::init()) return false;
        engine::log("probe draws %u", engine::random32());
        engine::log("probe speaks %s", engine::Host::get().deviceLanguageCode().c_str());
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. Without it the moved, ended and cancelled callbacks
        // would not be called for that finger.
        listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
            logTouch("began", touch);
            engine::AudioEngine::getInstance()->playEffect("Tap Button.mp3");
            return true;
        };
        listener->onTouchMoved = [](engine::Touch* touch, engine::Event*) { logTouch("moved", touch); };
        listener->onTouchCancelled = [](engine::Touch* touch, engine::Event*) { logTouch("cancelled", touch); };
        // The move to the next scene happens when the finger lifts, so a tap at x = 950 plays its
        // sound on the way down and changes the scene on the way up. A tap at exactly 900 stays on
        // this scene.
        listener->onTouchEnded = [](engine::Touch* touch, engine::Event*) {
            logTouch("ended", touch);
            if (touch->getLocation().x > 900) {
                auto* scene = engine::Scene::create();
                scene->addChild(SecondLayer::create());
                engine::Director::getInstance()->replaceScene(scene);
            }
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        auto* keys = engine::EventListenerKeyboard::create();
        // The key code is ignored, so the release of any key is logged as back.
        keys->onKeyReleased = [](engine::EventKeyboard::KeyCode, engine::Event*) {
            engine::log("back in frame %llu", static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames()));
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        // Runs once, one second after scheduling, which gives the until commands something that is
        // absent at first and appears at a known time.
        scheduleOnce([this](float) { addChild(engine::createAutoreleased<LateNode>()); }, 1.0f, "late");
        return true;
    }

    // The calls run in the order in which the trace must print them, all at 0.000. Moving one
    // means changing the expected list in PrintsEachKindOfLineAsTheGameCallsHappen.
    void onEnter() override {
        Layer::onEnter();
        auto* audio = engine::AudioEngine::getInstance();
        audio->playBackgroundMusic("main music.mp3", true);
        audio->playEffect("otherbutton.mp3");
        auto* store = engine::UserDefault::getInstance();
        store->setIntegerForKey("probe", 3);
        store->setStringForKey("name", "Amri");
        store->flush();
        // The string, number and boolean show how each type is printed: "Probe" 7 true.
        engine::Host::get().callStatic(HostClasses::AnalyticsBridge, "sendScreen", "(Ljava/lang/String;)V",
                                       {std::string("Probe"), 7, true});
        // The text is passed before the title, while the trace prints the title first.
        engine::Host::get().messageBox("the text", "the title");
        // Besides its trace line, this report also reaches the error stream, which is why the last
        // test expects a missing-asset message ahead of its own.
        engine::FileUtils::getInstance()->reportMissingAsset("no such.png");
    }
};

// The live engine objects once the skeleton cache, which keeps its data for the process, is
// emptied on a throwaway engine.
std::int64_t settledRefCount() {
    {
        // The inner scope destroys the scratch engine before the count is taken, so its own
        // objects are not included. The cache is reset while that engine is still alive.
        engine::Driver scratch;
        scratch.boot(nullptr);
        SkeletonDataCache::getInstance().startupReset();
    }
    return engine::liveRefCount();
}

// Handed to Runner::main in place of the game's own launch. The library is initialised before the
// scene is built, and that call logs the "main: moonclinic_library_init" line which the --log test
// looks for.
void launchProbe() {
    moonclinic_library_init(nullptr);  // the application object, for background/foreground
    auto* scene = engine::Scene::create();
    scene->addChild(ProbeLayer::create());
    engine::Director::getInstance()->runWithScene(scene);
}

class RunnerTrace : public ::testing::Test {
protected:
    // music and effects are globals of the game, so a value left by an earlier test would carry
    // over. They are set to on because the expected trace has the foreground command bring both
    // volumes back. The process id and the test name keep data folders of parallel runs apart.
    void SetUp() override {
        music = 1;
        effects = 1;
        dataDir_ = ::testing::TempDir() + "runner-trace-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataDir_);
        baseline_ = settledRefCount();
    }
    // Both counts are taken after the same settling, so cached skeleton data does not show up as a
    // difference and anything left over comes from the runs in the test.
    void TearDown() override {
        EXPECT_EQ(settledRefCount(), baseline_) << "engine objects outlived the runner";
        std::filesystem::remove_all(dataDir_);
    }

    /// Plays `script` on the probe; the trace lines in `lines`, the status returned.
    int play(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--data", dataDir_};
        args.insert(args.end(), extra.begin(), extra.end());
        std::istringstream in(script);
        std::ostringstream out, err;
        int status = Runner::main(args, in, out, err, launchProbe);
        errors = err.str();
        lines.clear();
        std::istringstream trace(out.str());
        for (std::string line; std::getline(trace, line);) lines.push_back(line);
        return status;
    }
    /// The probe's touch and back-key log lines, without clock and kind.
    std::vector<std::string> input() const {
        // A line counts when its first " log " is directly followed by touch or back, so other log
        // lines are left out. In "0.017 log touch 0 began" that position is 5, and skipping the 5
        // characters of " log " leaves "touch 0 began".
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (auto at = l.find(" log "); at != std::string::npos && (l.find(" log touch ") == at || l.find(" log back ") == at))
                out.push_back(l.substr(at + 5));
        return out;
    }
    // Compares whole lines, clock included.
    bool has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }

    std::vector<std::string> lines;
    std::string errors;
    std::string dataDir_;
    std::int64_t baseline_ = 0;
};

TEST_F(RunnerTrace, PrintsEachKindOfLineAsTheGameCallsHappen) {
    ASSERT_EQ(play("wait 0.5\n"
                   "tap 100 100\n"
                   "host isAdColonyAdAvailable\n"
                   "background\n"
                   "foreground\n"
                   "tap 950 100\n"
                   "expect scene SecondLayer\n"),
              Runner::kPassed)
        << errors;
    // The whole list is compared, so an extra line fails as well as a missing one. With frames of
    // 1/60 s, 0.517 is frame 31, the first after the 30 of the wait. The second tap goes down in
    // frame 36 at 0.600 and lifts in frame 37 at 0.617, where x = 950 brings in SecondLayer.
    // Effect ids count up from 1 across the run.
    const std::vector<std::string> expected = {
        "0.000 music play \"main music.mp3\" loop",
        "0.000 sound play \"otherbutton.mp3\" id=1",
        "0.000 setting probe=3",
        "0.000 setting name=\"Amri\"",
        "0.000 flush",
        "0.000 host AnalyticsBridge.sendScreen \"Probe\" 7 true",
        "0.000 box \"the title\" \"the text\"",
        "0.000 missing \"no such.png\"",
        "0.000 scene ProbeLayer",
        // A line carries the clock at the end of its frame: the tap's down is handled in the
        // first frame after the half second.
        "0.517 sound play \"Tap Button.mp3\" id=2",
        "0.550 box \"AdColony ad Available\" \"AdColony ad Available\"",
        "0.550 setting isAdColonyAdAvailable=true",
        "0.550 flush",
        "0.550 sound pause",
        "0.550 sound volume 0",
        "0.550 music volume 0",
        "0.567 sound resume",
        "0.567 music volume 0.5",
        "0.567 sound volume 1",
        "0.600 sound play \"Tap Button.mp3\" id=3",
        "0.617 scene SecondLayer",
    };
    EXPECT_EQ(lines, expected);
}

// The first command holds and prints nothing. The second fails because LateNode is not due for
// another second, and it ends the run.
TEST_F(RunnerTrace, AFailedExpectationIsTheLastLineAndExitsOne) {
    ASSERT_EQ(play("expect scene ProbeLayer\n"
                   "expect node LateNode\n"
                   "wait 5\n"),
              Runner::kFailed);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "0.000 FAIL line 2 \"expect node LateNode\": no LateNode in the running scene; "
                            "the running scene is ProbeLayer");
    // If the wait had run, the clock of the last line would have moved to about 5 seconds.
    for (const auto& line : lines) EXPECT_EQ(line.rfind("0.000 ", 0), 0u) << "the wait after the failure ran: " << line;

    ASSERT_EQ(play("\n# the title\nexpect scene Main_screen\n"), Runner::kFailed);
    EXPECT_EQ(lines.back(), "0.000 FAIL line 3 \"expect scene Main_screen\": the running scene is ProbeLayer");
}

TEST_F(RunnerTrace, UntilWaitsFrameByFrameAndFailsAfterItsTime) {
    // LateNode comes at 1.0 s: until stops on that frame and the script goes on.
    ASSERT_EQ(play("until node LateNode 2\nexpect node LateNode\nuntil scene ProbeLayer 0\n"), Runner::kPassed);
    // Half a second is too short for a node that comes at 1.0 s. The failure is stamped with the
    // time at which the limit ran out, and the comment is not quoted.
    ASSERT_EQ(play("until node LateNode 0.5   # too short\n"), Runner::kFailed);
    EXPECT_EQ(lines.back(), "0.500 FAIL line 1 \"until node LateNode 0.5\": not so after 0.5 s; no LateNode in the "
                            "running scene; the running scene is ProbeLayer");
    // The tap takes two frames, 0.033 s, and the limit of 1 s starts after it, which gives 1.033.
    // By then SecondLayer has replaced the probe.
    ASSERT_EQ(play("tap 950 10\nuntil scene ProbeLayer 1\n"), Runner::kFailed);
    EXPECT_EQ(lines.back(), "1.033 FAIL line 2 \"until scene ProbeLayer 1\": not so after 1 s; the running scene is "
                            "SecondLayer");
}

// The launch logs in all of these runs, so the first loop would find log lines if they were
// printed without the option.
TEST_F(RunnerTrace, LogLinesOnlyWithTheLogOptionAndTheSeedAndLanguageReachTheGame) {
    ASSERT_EQ(play("frames 1\n"), Runner::kPassed);
    for (const auto& line : lines) EXPECT_EQ(line.find(" log "), std::string::npos) << line;
    ASSERT_EQ(play("frames 1\n", {"--log"}), Runner::kPassed);
    EXPECT_TRUE(has("0.000 log main: moonclinic_library_init"));
    EXPECT_TRUE(has("0.000 log probe speaks en"));
    ASSERT_EQ(play("frames 1\n", {"--log", "--language", "de"}), Runner::kPassed);
    EXPECT_TRUE(has("0.000 log probe speaks de"));

    ASSERT_EQ(play("frames 1\n", {"--log", "--seed", "7"}), Runner::kPassed);
    // Repeats the draw outside the runner. It equals the probe's number only if the runner seeds
    // the same generator and nothing draws before the probe does. Seeding happens after play, so
    // the run cannot disturb it.
    engine::Random::instance().seed(7);
    std::string draw = "0.000 log probe draws " + std::to_string(engine::random32());
    EXPECT_TRUE(has(draw)) << draw;
    // The draw above has moved the generator on, so an equal result shows that a run seeds it
    // afresh.
    ASSERT_EQ(play("frames 1\n", {"--log", "--seed", "7"}), Runner::kPassed);
    EXPECT_TRUE(has(draw)) << "the same seed gives the same draws";
    ASSERT_EQ(play("frames 1\n", {"--log", "--seed", "8"}), Runner::kPassed);
    EXPECT_FALSE(has(draw));
}

TEST_F(RunnerTrace, DumpSnapshotAndTypeAnswerOnTheRunningScene) {
    // The picture is written next to the data folder, not inside it, so TearDown does not delete
    // it and the test has to.
    std::string shot = dataDir_ + "-shot.png";
    ASSERT_EQ(play("dump\nsnapshot " + shot + "\n"), Runner::kPassed) << errors;
    std::vector<std::string> dump;
    // "0.000 dump " is 11 characters long. Cutting exactly that much keeps the indentation, which
    // shows depth: the layer sits two spaces below its scene.
    for (const auto& line : lines)
        if (line.rfind("0.000 dump ", 0) == 0) dump.push_back(line.substr(11));
    ASSERT_GE(dump.size(), 2u);
    EXPECT_EQ(dump[0].rfind("Scene tag=", 0), 0u) << dump[0];
    EXPECT_EQ(dump[1].rfind("  ProbeLayer tag=", 0), 0u) << dump[1];

    std::ifstream png(shot, std::ios::binary);
    // Filled with zeros, so a missing or short file fails the comparison below. In a PNG signature
    // the letters are the second to fourth bytes.
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(shot);

    ASSERT_EQ(play("snapshot /no/such/folder/shot.png\n"), Runner::kFailed);
    EXPECT_EQ(lines.back(), "0.000 FAIL line 1 \"snapshot /no/such/folder/shot.png\": cannot write "
                            "\"/no/such/folder/shot.png\"");
    // Typing is judged after one frame has run, so the failure is stamped 0.017, while the failed
    // snapshot above is still at 0.000.
    ASSERT_EQ(play("type Amri\n"), Runner::kFailed);
    EXPECT_EQ(lines.back(), "0.017 FAIL line 1 \"type Amri\": no edit box is being edited");
    ASSERT_EQ(play("return\n"), Runner::kFailed);
    EXPECT_EQ(lines.back(), "0.017 FAIL line 1 \"return\": no edit box is being edited");
}

// The probe flushes its settings on entering, which is what puts the file there.
TEST_F(RunnerTrace, SettingsLiveInTheDataFolderAcrossRuns) {
    ASSERT_EQ(play("frames 1\n"), Runner::kPassed);
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir_ + "/settings.json"));
    // None of the three folder levels exists yet, so the runner has to create the whole path. It
    // lies below dataDir_, and TearDown removes it with the rest.
    std::string nested = dataDir_ + "/made/on/demand";
    ASSERT_EQ(play("frames 1\n", {"--data", nested}), Runner::kPassed);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested + "/settings.json"));
}

// Outside a group each of these commands takes a frame of its own, frames 1 to 5. The group shares
// frame 6: its tap goes down and up within that one frame, and the back key and finger 10 join it.
// Finger 1 becomes touch 0 again, since it had lifted in frame 4.
TEST_F(RunnerTrace, EachFingerIsATouchOfItsOwnAndTogetherSharesOneFrame) {
    ASSERT_EQ(play("down 100 100\n"
                   "finger 2 down 200 200\n"
                   "finger 2 move 210 200\n"
                   "up 100 100                # the first finger lifts while the second stays\n"
                   "finger 2 cancel\n"
                   "together\n"
                   "tap 300 300\n"
                   "finger 10 down 400 400\n"
                   "finger 10 move 410 400\n"
                   "back\n"
                   "end\n"
                   "finger 10 up 410 400\n",
                   {"--log"}),
              Runner::kPassed)
        << errors;
    const std::vector<std::string> expected = {
        "touch 0 began 100,100 in frame 1",    "touch 1 began 200,200 in frame 2",
        "touch 1 moved 210,200 in frame 3",    "touch 0 ended 100,100 in frame 4",
        "touch 1 cancelled 210,200 in frame 5",  // where the finger last was
        "touch 0 began 300,300 in frame 6",    "touch 0 ended 300,300 in frame 6",
        "touch 9 began 400,400 in frame 6",    "touch 9 moved 410,400 in frame 6",
        "back in frame 6",                     "touch 9 ended 410,400 in frame 7",
    };
    EXPECT_EQ(input(), expected);
}

// Whether a finger is down is known only while the script plays, so these errors come after the
// launch, unlike a faulty command line. They exit with kUsage, not kFailed, as a mistake in the
// script and not in the game.
TEST_F(RunnerTrace, ATouchForAFingerThatIsNotDownStopsTheRunWithExitTwo) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"finger 2 up 1 1\n", "<stdin>:1: finger 2 is not down: finger 2 up 1 1"},
        {"down 5 5\nup 5 5\nmove 6 6\n", "<stdin>:3: finger 1 is not down: move 6 6"},
        {"finger 3 down 1 1\ncancel\n", "<stdin>:2: finger 1 is not down: cancel"},
        {"together\nfinger 4 down 1 1\nfinger 4 up 1 1\nfinger 4 up 1 1\nend\n",
         "<stdin>:4: finger 4 is not down: finger 4 up 1 1"},
        {"together\ntap 1 1\n", "<stdin>:1: together is never closed by end: together"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.script), Runner::kUsage) << c.script;
        // The probe's missing picture comes first.
        EXPECT_EQ(errors, std::string("moonclinic: missing asset: no such.png\nmoonclinic: ") + c.error + "\n") << c.script;
    }
}

}  // namespace
