// The runner on the real game with bad input: damaged asset files placed before the pack, a
// damaged settings file, and script lines that are odd but valid. The game plays on to the end
// of the script, the error names the damaged file, and nothing stored is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "moonclinic/Runner.h"
#include "play_fixture.h"

namespace fs = std::filesystem;

namespace {

using moonclinic::Runner;
using namespace std::string_literals;

// The title menu, the hand clinic (the one skeleton of its own), the ear clinic and back.
const char* const kRoad = R"(until scene Main_screen 2
wait 2.6
tap 195 124
until scene Level_Screen 5
wait 1.6
tap 594.4 657
until scene Story_view 5
wait 2
tap 817 99
until scene MirelHandSurgeryPhase 5
wait 2.1
back
until scene Level_Screen 5
wait 1.6
tap 303 659
until scene Story_view 5
wait 2
tap 817 99
until scene Ear_surgeryView 5
wait 2.1
back
until scene Level_Screen 5
wait 1.6
tap 54 709
until scene Main_screen 5
)";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class RunnerBadInput : public ::testing::Test {
protected:
    void SetUp() override {
        baseline_ = play_test::settledRefCount();
        root_ = fs::path(::testing::TempDir()) / ("runner-bad-input-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets");
    }
    void TearDown() override {
        EXPECT_EQ(play_test::settledRefCount(), baseline_) << "engine objects outlived the runner";
        fs::remove_all(root_);
    }

    /// Plays `script` with the asset folder `assets/` before the pack and the data folder `data/`.
    int play(const std::string& script) {
        play_test::resetGameGlobals();
        std::istringstream in(script);
        std::ostringstream out, err;
        int status = Runner::main({"--assets", (root_ / "assets").string(), "--data", data().string(), "-"}, in,
                                  out, err);
        trace = out.str();
        errors = err.str();
        return status;
    }
    void putAsset(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / "assets" / name, std::ios::binary) << bytes;
    }
    fs::path data() const { return root_ / "data"; }

    std::string trace, errors;
    fs::path root_;
    std::int64_t baseline_ = 0;
};

TEST_F(RunnerBadInput, DamagedAssetFilesAreNamedOnTheErrorStreamAndTheGamePlaysOn) {
    const std::string cutJson = "{\"bones\": [{\"name\": \"root\"}, {\"name\": \"body\", \"par";
    const std::string junk = "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\xff\xff\xff\xff garbage \x01\x02"s;
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"Main_screen.json", cutJson},
        {"Character_pellan.json", "[1, 2, 3]"},
        {"Germs1.atlas", "Germs1.png\nsize: 128,128\ngerm\n  xy: 2, 2\n  size: -70, 70\n"},
        {"MultiLanguage.plist", "<plist version=\"1.0\"><array><string>Play</string></array></plist>"},
        {"ToolCompleteParticle.plist", "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key>"},
        {"Splash.png", junk},
    };
    for (const auto& c : cases) {
        fs::remove_all(root_ / "assets");
        fs::remove_all(data());
        fs::create_directories(root_ / "assets");
        putAsset(c.file, c.bytes);
        EXPECT_EQ(play(kRoad), Runner::kPassed) << c.file << "\n" << errors << trace;
        EXPECT_NE(errors.find(c.file), std::string::npos) << c.file << ": " << errors;
    }
}

TEST_F(RunnerBadInput, ADamagedSettingsFileIsSetAsideUntouchedAndANewOneWritten) {
    const std::string damaged = "{\"format\": \"moonclinic-settings\", \"values\": {\"Sound_Entry\": ";
    for (bool folder : {false, true}) {
        fs::remove_all(data());
        fs::create_directories(data());
        if (folder) {
            fs::create_directories(data() / "settings.json");
            std::ofstream(data() / "settings.json" / "inside.txt") << damaged;
        } else {
            std::ofstream(data() / "settings.json") << damaged;
        }
        EXPECT_EQ(play(kRoad), Runner::kPassed) << errors << trace;
        EXPECT_NE(errors.find("set aside as settings.json.corrupt-1"), std::string::npos) << errors;
        EXPECT_EQ(readFile(data() / (folder ? "settings.json.corrupt-1/inside.txt" : "settings.json.corrupt-1")), damaged);
        EXPECT_TRUE(fs::is_regular_file(data() / "settings.json")) << "the launch writes its settings afresh";
    }
}

TEST_F(RunnerBadInput, OddButValidLinesPlayWithoutHarm) {
    // Touches far off the screen, a finger left down, odd banner reports, then typing with no
    // edit box open: a failed expectation (status 1), not a crash.
    const std::string script = std::string(kRoad) +
                               "tap 3e38 -3e38\n"
                               "drag -1e30 1e30 1e30 -1e30 0\n"
                               "rub 512 384 1e30 5 0\n"
                               "down 100000 -100000\n"
                               "host ScaleMyView -5\n"
                               "host ScaleMyView 99999999999999999999\n"
                               "host ScaleMyView abc\n"
                               "host ScaleMyView 1e9\n"
                               "host ScaleMyView \"\"\n"
                               "up 512 384\n"
                               "wait 1\n"
                               "expect scene Main_screen\n"
                               "type " + std::string(5000, 'x') + "\xff\xfe\x80\n";
    EXPECT_EQ(play(script), Runner::kFailed) << errors;
    EXPECT_NE(trace.find("FAIL line 38 \"type xxx"), std::string::npos) << trace.substr(trace.size() - 400);
    EXPECT_NE(trace.find("...\": no edit box is being edited"), std::string::npos) << "the long line is cut short";
}

}  // namespace
