// The two example scripts played by the runner on the real game: both pass, name no missing
// asset, go where their comments say, and give the same trace on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "moonclinic/Runner.h"
#include "play_fixture.h"

namespace {

using moonclinic::Runner;

class RunnerExamples : public ::testing::Test {
protected:
    void SetUp() override { baseline_ = play_test::settledRefCount(); }
    void TearDown() override {
        EXPECT_EQ(play_test::settledRefCount(), baseline_) << "engine objects outlived the runner";
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }

    /// Plays examples/`name` on a fresh data folder; the trace lines in `lines`.
    int play(const std::string& name, std::vector<std::string> extra = {}) {
        play_test::resetGameGlobals();  // a fresh process for each run
        dataDir = ::testing::TempDir() + "runner-example-" + std::to_string(getpid()) + "-" + name;
        std::filesystem::remove_all(dataDir);
        std::vector<std::string> args = {"--data", dataDir};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(std::string(MOONCLINIC_EXAMPLES) + "/" + name);
        std::istringstream in;
        std::ostringstream out, err;
        int status = Runner::main(args, in, out, err);
        trace = out.str();
        errors = err.str();
        lines.clear();
        std::istringstream all(trace);
        for (std::string line; std::getline(all, line);) lines.push_back(line);
        return status;
    }
    /// The details of the trace lines of `kind`, in order.
    std::vector<std::string> of(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& line : lines) {
            auto first = line.find(' ');
            auto second = line.find(' ', first + 1);
            if (line.compare(first + 1, second - first - 1, kind) == 0)
                out.push_back(second == std::string::npos ? "" : line.substr(second + 1));
        }
        return out;
    }
    bool has(const std::string& kind, const std::string& details) const {
        for (const auto& d : of(kind))
            if (d == details) return true;
        return false;
    }

    std::vector<std::string> lines;
    std::string trace, errors, dataDir;
    std::int64_t baseline_ = 0;
};

TEST_F(RunnerExamples, TheTourGoesThroughTheMenusIntoTheFirstLevelAndBack) {
    ASSERT_EQ(play("tour.txt"), Runner::kPassed) << errors << trace;
    EXPECT_TRUE(of("missing").empty()) << trace;
    EXPECT_TRUE(of("FAIL").empty());
    // Transitions report their incoming scene, so the trace names every screen once.
    const std::vector<std::string> road = {"SplashActivity", "Main_screen", "Level_Screen", "Story_view",
                                           "Ear_surgeryView", "Level_Screen", "Main_screen"};
    EXPECT_EQ(of("scene"), road) << trace;
    EXPECT_TRUE(has("host", "AnalyticsBridge.sendScreen \"Moonclinic : Story_view\"")) << trace;
    bool voice = false;
    for (const auto& sound : of("sound"))
        voice = voice || sound.rfind("play \"Story_Amri is tensed about her ear pain.mp3\"", 0) == 0;
    EXPECT_TRUE(voice) << "the story voice of level 1 plays before the skip";
}

TEST_F(RunnerExamples, TheShareExampleSavesTheScreenshotAndTurnsBothSwitchesBack) {
    ASSERT_EQ(play("share-and-switches.txt", {"--log"}), Runner::kPassed) << errors << trace;
    EXPECT_TRUE(of("missing").empty()) << trace;
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir + "/Image_Save.png"));
    bool shared = false;
    for (const auto& call : of("host")) shared = shared || call.find("\"Image_Save.png\"") != std::string::npos;
    EXPECT_TRUE(shared) << trace;
    EXPECT_TRUE(has("log", "Sharing Done")) << trace;

    // The title music, then off, muted in the background, left muted by the foreground (the
    // switch is off), then on again from the start.
    const std::vector<std::string> music = {"play \"main music.mp3\" loop", "volume 0.5", "stop", "volume 0",
                                            "volume 0", "stop", "play \"main music.mp3\" loop", "volume 0.5"};
    EXPECT_EQ(of("music"), music) << trace;
    // Effects: background and foreground, then the switch off and on.
    std::vector<std::string> volumes;
    for (const auto& sound : of("sound"))
        if (sound.rfind("volume ", 0) == 0) volumes.push_back(sound);
    EXPECT_EQ(volumes, (std::vector<std::string>{"volume 0", "volume 1", "volume 0", "volume 1"})) << trace;
}

TEST_F(RunnerExamples, TheSameScriptAndSeedGiveTheSameTrace) {
    ASSERT_EQ(play("tour.txt", {"--seed", "5"}), Runner::kPassed);
    std::string first = trace;
    ASSERT_EQ(play("tour.txt", {"--seed", "5"}), Runner::kPassed);
    EXPECT_EQ(trace, first);
}

}  // namespace
