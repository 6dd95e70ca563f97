// The runner's script format and command line: every command, comments and blank lines, and the
// lines and arguments it must refuse (exit status 2, naming the line).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "moonclinic/CommandLine.h"
#include "moonclinic/Runner.h"
#include "moonclinic/Script.h"

namespace {

using moonclinic::CommandLine;
using moonclinic::Runner;
using moonclinic::Script;
using moonclinic::ScriptCommand;
using moonclinic::ScriptError;
using Kind = ScriptCommand::Kind;

ScriptCommand parsed(const std::string& line) {
    std::string reason;
    auto cmd = Script::parseLine(line, 7, &reason);
    EXPECT_TRUE(cmd.has_value()) << line << ": " << reason;
    return cmd.value_or(ScriptCommand{});
}

std::string refusal(const std::string& line) {
    std::string reason;
    auto cmd = Script::parseLine(line, 1, &reason);
    EXPECT_FALSE(cmd.has_value()) << line;
    EXPECT_FALSE(reason.empty()) << line;
    return reason;
}

struct Good {
    const char* line;
    Kind kind;
    std::vector<double> numbers;
    int count;
    const char* text;
    const char* argument;
};

TEST(RunnerScript, ReadsEveryCommand) {
    const Good cases[] = {
        {"wait 1.5", Kind::Wait, {1.5}, 0, "", ""},
        {"wait 0", Kind::Wait, {0}, 0, "", ""},
        {"frames 12", Kind::Frames, {}, 12, "", ""},
        {"tap 512 384", Kind::Tap, {512, 384}, 0, "", ""},
        {"tap -10 +2.5e2", Kind::Tap, {-10, 250}, 0, "", ""},
        {"tap 3e38 -1e-300", Kind::Tap, {3e38, -1e-300}, 0, "", ""},  // far off the screen is still a touch
        {"down 1 2", Kind::Down, {1, 2}, 0, "", ""},
        {"move 3 4", Kind::Move, {3, 4}, 0, "", ""},
        {"up 5 6", Kind::Up, {5, 6}, 0, "", ""},
        {"drag 10 20 30 40", Kind::Drag, {10, 20, 30, 40, 0.5}, 0, "", ""},
        {"drag 10 20 30 40 2", Kind::Drag, {10, 20, 30, 40, 2}, 0, "", ""},
        {"rub 500 300 40 12", Kind::Rub, {500, 300, 40, -1}, 12, "", ""},
        {"rub 500 300 40 12 1.5", Kind::Rub, {500, 300, 40, 1.5}, 12, "", ""},
        {"back", Kind::Back, {}, 0, "", ""},
        {"host ScaleMyView 9", Kind::Host, {}, 0, "ScaleMyView", "9"},
        {"host ScaleMyView abc", Kind::Host, {}, 0, "ScaleMyView", "abc"},
        {"host isAdColonyAdAvailable", Kind::Host, {}, 0, "isAdColonyAdAvailable", ""},
        {"host AdColonyVideoShown", Kind::Host, {}, 0, "AdColonyVideoShown", ""},
        {"host saveShareCallback", Kind::Host, {}, 0, "saveShareCallback", ""},
        {"background", Kind::Background, {}, 0, "", ""},
        {"foreground", Kind::Foreground, {}, 0, "", ""},
        {"type Dr. Amri  # not a comment", Kind::Type, {}, 0, "Dr. Amri  # not a comment", ""},
        {"return", Kind::Return, {}, 0, "", ""},
        {"snapshot out/title screen.png", Kind::Snapshot, {}, 0, "out/title screen.png", ""},
        {"dump", Kind::Dump, {}, 0, "", ""},
        {"expect scene Main_screen", Kind::ExpectScene, {}, 0, "Main_screen", ""},
        {"expect node CompleteScreen", Kind::ExpectNode, {}, 0, "CompleteScreen", ""},
        {"until scene Level_Screen", Kind::UntilScene, {30}, 0, "Level_Screen", ""},
        {"until scene Level_Screen 4", Kind::UntilScene, {4}, 0, "Level_Screen", ""},
        {"until node Sprite 0.25", Kind::UntilNode, {0.25}, 0, "Sprite", ""},
    };
    for (const auto& c : cases) {
        ScriptCommand cmd = parsed(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.numbers, c.numbers) << c.line;
        EXPECT_EQ(cmd.count, c.count) << c.line;
        EXPECT_EQ(cmd.text, c.text) << c.line;
        EXPECT_EQ(cmd.argument, c.argument) << c.line;
        EXPECT_EQ(cmd.line, 7) << c.line;
    }
}

TEST(RunnerScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    ScriptError error;
    auto script = Script::parse(
        "# the title menu\n"
        "\n"
        "   \t\n"
        "wait 3   # let the buttons slide in\r\n"
        "  tap 195 124\n"
        "#tap 1 1\n"
        "snapshot shot#1.png # a # inside a word is kept\n"
        "until scene Level_Screen",  // no final newline
        "s.txt", &error);
    ASSERT_TRUE(script) << error.message();
    const auto& cmds = script->commands();
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].line, 4);
    EXPECT_EQ(cmds[0].source, "wait 3");
    EXPECT_EQ(cmds[0].numbers, std::vector<double>{3});
    EXPECT_EQ(cmds[1].line, 5);
    EXPECT_EQ(cmds[1].source, "tap 195 124");
    EXPECT_EQ(cmds[2].line, 7);
    EXPECT_EQ(cmds[2].text, "shot#1.png");
    EXPECT_EQ(cmds[3].line, 8);
    EXPECT_EQ(script->name(), "s.txt");

    auto empty = Script::parse("", "empty", &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->commands().empty());
}

TEST(RunnerScript, RefusesLinesItCannotRead) {
    struct Bad {
        const char* line;
        const char* reason;
    };
    const Bad cases[] = {
        {"jump 1 2", "unknown command \"jump\""},
        {"Tap 1 2", "unknown command"},
        {"tap 1", "tap needs X Y"},
        {"tap 1 2 3", "tap needs X Y"},
        {"tap one 2", "X \"one\" is not a number"},
        {"tap 1 nan", "Y \"nan\" is not a number"},
        {"tap 1 inf", "is not a number"},
        {"tap 1 2px", "is not a number"},
        {"tap 1e39 2", "X \"1e39\" is out of range"},
        {"drag 0 0 -1e300 0", "X2 \"-1e300\" is out of range"},
        {"rub 1 2 1e300 3", "R \"1e300\" is out of range"},
        {"wait", "wait needs S"},
        {"wait -1", "S must not be negative"},
        {"wait 1e9", "longer than a day"},
        {"frames 2.5", "N \"2.5\" is not a whole number"},
        {"frames -3", "is not a whole number"},
        {"drag 1 2 3", "drag needs X1 Y1 X2 Y2 [S]"},
        {"drag 1 2 3 x", "Y2 \"x\" is not a number"},
        {"drag 1 2 3 4 -1", "S must not be negative"},
        {"rub 1 2 3", "rub needs X Y R N [S]"},
        {"rub 1 2 3 1.5", "N \"1.5\" is not a whole number"},
        {"back now", "back takes nothing after it"},
        {"dump all", "dump takes nothing after it"},
        {"host", "host needs a native"},
        {"host ShowAd", "unknown native \"ShowAd\""},
        {"host ScaleMyView", "host ScaleMyView needs N"},
        {"host ScaleMyView 1 2", "host ScaleMyView needs N"},
        {"host saveShareCallback 1", "takes nothing after it"},
        {"type", "type needs TEXT"},
        {"snapshot", "snapshot needs FILE"},
        {"snapshot # just a comment", "snapshot needs FILE"},
        {"expect Main_screen", "expect needs scene CLASS or node CLASS"},
        {"expect scene", "expect needs scene CLASS or node CLASS"},
        {"expect scene A 3", "expect needs scene CLASS or node CLASS"},
        {"until layer A", "until needs scene CLASS [S] or node CLASS [S]"},
        {"until scene A soon", "S \"soon\" is not a number"},
    };
    for (const auto& c : cases) EXPECT_NE(refusal(c.line).find(c.reason), std::string::npos) << c.line << " -> " << refusal(c.line);
}

TEST(RunnerScript, ABadLineNamesItsScriptAndLineAndStopsTheRunBeforeAnythingPlays) {
    ScriptError error;
    EXPECT_FALSE(Script::parse("wait 1\n# fine\ntap 1\nwait 2\n", "tour.txt", &error));
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.text, "tap 1");
    EXPECT_EQ(error.message(), "tour.txt:3: tap needs X Y: tap 1");

    std::istringstream in("wait 1\r\nfly 2 3\r\n");
    std::ostringstream out, err;
    bool launched = false;
    int status = Runner::main({"--data", ::testing::TempDir() + "runner-bad-line"}, in, out, err,
                              [&] { launched = true; });
    EXPECT_EQ(status, Runner::kUsage);
    EXPECT_EQ(err.str(), "moonclinic: <stdin>:2: unknown command \"fly\": fly 2 3\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(launched);
}

TEST(RunnerScript, JunkAndOverlongLinesAreShownEscapedAndCutShort) {
    ScriptError error;
    EXPECT_FALSE(Script::parse("wait 1\n\x1b[2J\xff\xfe\x01 2\n", "junk.bin", &error));
    EXPECT_EQ(error.message(), "junk.bin:2: unknown command \"\\x1B[2J\\xFF\\xFE\\x01\": \\x1B[2J\\xFF\\xFE\\x01 2");

    const std::string digits(100000, '1');
    EXPECT_FALSE(Script::parse("tap " + digits + " 2\n", "long.txt", &error));
    EXPECT_EQ(error.line, 1);
    EXPECT_LT(error.message().size(), 400u);
    EXPECT_NE(error.message().find("is not a number"), std::string::npos);
    EXPECT_EQ(moonclinic::printable("caf\xC3\xA9 \xC3", 5), "caf\xC3\xA9 ...") << "whole characters stay";

    // A folder opens like a file but is no script.
    std::istringstream in;
    std::ostringstream out, err;
    const std::string folder = ::testing::TempDir() + "runner-script-folder";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(Runner::main({"--data", folder + "/data", folder}, in, out, err, [] {}), Runner::kUsage);
    EXPECT_EQ(err.str(), "moonclinic: cannot read the script \"" + folder + "\"\n");
    std::filesystem::remove_all(folder);
}

TEST(RunnerCommandLine, ReadsEveryOptionAndItsDefaults) {
    std::string error;
    auto defaults = CommandLine::parse({"--data", "/tmp/d"}, &error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->script, "-");
    EXPECT_EQ(defaults->seed, 1u);
    EXPECT_EQ(defaults->language, "en");
    EXPECT_FALSE(defaults->log);
    EXPECT_TRUE(defaults->assetDirs.empty());

    auto all = CommandLine::parse({"--assets", "art", "--assets=more", "--data=/tmp/x", "--seed", "4294967295",
                                   "--language", "fr", "--log", "play.txt"},
                                  &error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->assetDirs, (std::vector<std::string>{"art", "more"}));
    EXPECT_EQ(all->dataDir, "/tmp/x");
    EXPECT_EQ(all->seed, 4294967295u);
    EXPECT_EQ(all->language, "fr");
    EXPECT_TRUE(all->log);
    EXPECT_EQ(all->script, "play.txt");

    // --assets comes first, then the built pack, then the source assets.
    auto paths = CommandLine::searchPaths(*all);
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], "art");
    EXPECT_EQ(paths[1], "more");
    EXPECT_EQ(paths[2], MOONCLINIC_PACK_DIR);
    EXPECT_EQ(paths[3], MOONCLINIC_ASSETS);

    auto dash = CommandLine::parse({"--data", "/d", "--", "--odd-name.txt"}, &error);
    ASSERT_TRUE(dash);
    EXPECT_EQ(dash->script, "--odd-name.txt");
    auto stdinScript = CommandLine::parse({"--data", "/d", "-"}, &error);
    ASSERT_TRUE(stdinScript);
    EXPECT_EQ(stdinScript->script, "-");
}

TEST(RunnerCommandLine, UsageErrorsExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--colour"},          {"--seed"},          {"--seed", "-1"},      {"--seed", "12x"},
        {"--seed", "99999999999"}, {"--data"},      {"--data="},           {"a.txt", "b.txt"},
        {"-x"},
    };
    for (const auto& args : cases) {
        std::istringstream in;
        std::ostringstream out, err;
        std::vector<std::string> full = args;
        EXPECT_EQ(Runner::main(full, in, out, err, [] {}), Runner::kUsage) << args[0];
        EXPECT_NE(err.str().find("usage: moonclinic"), std::string::npos) << args[0];
        EXPECT_EQ(out.str(), "");
    }
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(Runner::main({"--data", "/tmp/d", "/no/such/script.txt"}, in, out, err, [] {}), Runner::kUsage);
    EXPECT_EQ(err.str(), "moonclinic: cannot read the script \"/no/such/script.txt\"\n");

    std::ostringstream helpOut, helpErr;
    EXPECT_EQ(Runner::main({"--help"}, in, helpOut, helpErr, [] {}), Runner::kPassed);
    EXPECT_NE(helpOut.str().find("usage: moonclinic"), std::string::npos);
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RunnerCommandLine, DefaultDataFolderFollowsTheBaseDirectoryRules) {
    {
        EnvVar xdg("XDG_DATA_HOME", "/srv/share");
        EnvVar home("HOME", "/home/kid");
        EXPECT_EQ(CommandLine::defaultDataDir(), "/srv/share/moonclinic");
        std::string error;
        EXPECT_EQ(CommandLine::parse({}, &error)->dataDir, "/srv/share/moonclinic");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", "relative/share");  // ignored: not absolute
        EnvVar home("HOME", "/home/kid/");
        EXPECT_EQ(CommandLine::defaultDataDir(), "/home/kid/.local/share/moonclinic");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EnvVar home("HOME", "/home/kid");
        EXPECT_EQ(CommandLine::defaultDataDir(), "/home/kid/.local/share/moonclinic");
    }
}

}  // namespace
