// The runner's script format and command line: every command, comments and blank lines, and the
// lines and arguments it must refuse (exit status 2, naming the line).
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "moonclinic/CommandLine.h"
#include "moonclinic/Runner.h"
#include "moonclinic/Script.h"
#include "runtime/Director.h"

namespace {

using moonclinic::CommandLine;
using moonclinic::Runner;
using moonclinic::Script;
using moonclinic::ScriptCommand;
using moonclinic::ScriptError;
using moonclinic::ScriptReader;
using Kind = ScriptCommand::Kind;

// Line number 7 is handed in so that a caller can check it comes back in cmd.line. A refused line
// is recorded as a failure, and a default command is returned in its place, so the caller's
// comparisons still run instead of reading an empty optional.
ScriptCommand parsed(const std::string& line) {
    std::string reason;
    auto cmd = Script::parseLine(line, 7, &reason);
    EXPECT_TRUE(cmd.has_value()) << line << ": " << reason;
    return cmd.value_or(ScriptCommand{});
}

// The counterpart of parsed: the line has to be refused and has to come with a non-empty reason.
// The reason is returned so that the caller can search it for the wording it expects.
std::string refusal(const std::string& line) {
    std::string reason;
    auto cmd = Script::parseLine(line, 1, &reason);
    EXPECT_FALSE(cmd.has_value()) << line;
    EXPECT_FALSE(reason.empty()) << line;
    return reason;
}

// One line and the fields it has to produce. Optional values left out of the line still appear in
// numbers with their defaults, so "drag 10 20 30 40" expects a fifth number, 0.5. Whole counts
// such as the N of frames and rub go in count, not in numbers.
struct Good {
    const char* line;
    Kind kind;
    std::vector<double> numbers;
    int count;
    const char* text;
    const char* argument;
};

// Besides plain values this pins the defaults: 0.5 s for drag, 30 s for until, and -1 as the mark
// for a rub whose seconds were left out. It also pins that type keeps a # in its text, and that
// host leaves its argument unchecked here, since "abc" is accepted where a number is wanted.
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
        // Checks that the line number passed to parseLine reaches the command, because error
        // messages and FAIL lines are built from it.
        EXPECT_EQ(cmd.line, 7) << c.line;
    }
}

// A command without a prefix belongs to finger 1, and this holds even for together and end, which
// touch nothing. Tabs and runs of spaces separate words just as one space does, and the prefix
// leaves the numbers unchanged: "finger 4 drag 1 2 3 4" still gets the default 0.5 s.
TEST(RunnerScript, ReadsFingersCancelsAndSharedFrames) {
    struct Fingered {
        const char* line;
        Kind kind;
        int finger;
        std::vector<double> numbers;
    };
    const Fingered cases[] = {
        {"tap 1 2", Kind::Tap, 1, {1, 2}},
        {"finger 2 tap 1 2", Kind::Tap, 2, {1, 2}},
        {"finger\t10   down 3 4  # the last finger", Kind::Down, 10, {3, 4}},
        {"finger 1 move 5 6", Kind::Move, 1, {5, 6}},
        {"finger 3 up 7 8", Kind::Up, 3, {7, 8}},
        {"finger 4 drag 1 2 3 4", Kind::Drag, 4, {1, 2, 3, 4, 0.5}},
        {"finger 5 rub 1 2 3 4", Kind::Rub, 5, {1, 2, 3, -1}},
        {"cancel", Kind::Cancel, 1, {}},
        {"finger 6 cancel", Kind::Cancel, 6, {}},
        {"together", Kind::Together, 1, {}},
        {"end", Kind::End, 1, {}},
    };
    for (const auto& c : cases) {
        ScriptCommand cmd = parsed(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.finger, c.finger) << c.line;
        EXPECT_EQ(cmd.numbers, c.numbers) << c.line;
    }
    // source is the text quoted in errors, so it keeps the finger prefix but drops the trailing
    // comment and the spaces before it.
    EXPECT_EQ(parsed("finger 2 up 7 8   # lifts").source, "finger 2 up 7 8");
}

// Pairing is checked by Script::parse over the whole text, since parseLine sees one line at a time
// and cannot know whether a together is open.
TEST(RunnerScript, TogetherPairsWithEndAroundCommandsThatShareAFrame) {
    ScriptError error;
    // The ten commands include together and end themselves, and the second pair shows that an
    // empty group is accepted. Parsing does not track which fingers are down: the cancel here is
    // for finger 1, which has already been tapped and lifted, and it still parses. That rule is
    // applied while a script plays.
    auto script = Script::parse("together\ntap 1 2\nfinger 2 down 3 4\nfinger 2 move 5 6\nfinger 2 up 5 6\n"
                                "cancel\nback\nend\ntogether\nend\n",
                                "t.txt", &error);
    ASSERT_TRUE(script) << error.message();
    EXPECT_EQ(script->commands().size(), 10u);

    struct Bad {
        const char* text;
        int line;
        const char* message;
    };
    const Bad cases[] = {
        {"tap 1 1\nend\n", 2, "t.txt:2: end without together: end"},
        {"together\ntogether\nend\n", 2, "t.txt:2: together cannot nest inside together (opened on line 1): together"},
        {"together\ntap 1 1\nwait 1\nend\n", 3, "t.txt:3: no wait inside together (opened on line 1): its commands share one frame: wait 1"},
        {"together\nframes 2\n", 2, "no frames inside together"},
        {"together\nuntil scene A 1\n", 2, "no until inside together"},
        {"together\ndrag 1 2 3 4\nend\n", 2, "t.txt:2: drag cannot be inside together (opened on line 1): only tap, down, move, up, cancel and back share its frame: drag 1 2 3 4"},
        {"together\nrub 1 2 3 4\n", 2, "rub cannot be inside together"},
        {"together\nhost saveShareCallback\n", 2, "host cannot be inside together"},
        {"together\nexpect scene A\n", 2, "expect cannot be inside together"},
        {"wait 1\n\ntogether   # never closed\ntap 1 1\n\n", 3, "t.txt:3: together is never closed by end: together"},
    };
    // Some rows give the full message and others just a part of it, so the comparison is a search.
    // The same error object is used for all rows, which means a refused parse has to overwrite
    // what the previous one left there.
    for (const auto& c : cases) {
        EXPECT_FALSE(Script::parse(c.text, "t.txt", &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message().find(c.message), std::string::npos) << c.text << " -> " << error.message();
    }
}

TEST(RunnerScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    ScriptError error;
    // A # starts a comment where it begins a word, so "shot#1.png" stays whole while " # a" is cut
    // off. The carriage return of a Windows line ending is dropped with the trailing blanks, and
    // the last line counts even without a newline.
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

    // No text at all is a valid script with no commands, which is different from a failed parse
    // that returns nothing.
    auto empty = Script::parse("", "empty", &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->commands().empty());
}

// The wanted reasons are fragments, so a row pins the part that tells the user what is wrong
// without fixing the whole sentence.
TEST(RunnerScript, RefusesLinesItCannotRead) {
    struct Bad {
        const char* line;
        const char* reason;
    };
    // Coordinates and radii are bounded near the range of a float: 1e39 is refused here, while
    // 3e38 is accepted in ReadsEveryCommand. A wait is bounded by a day, 86400 s, so 1e9 is too
    // long. After a finger prefix an unknown word is reported as an unknown command, and a known
    // one that is no touch is reported as misplaced, so "finger 2 jump" and "finger 2 back" get
    // different reasons.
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
        {"finger", "finger needs N and a touch command"},
        {"finger 2", "finger 2 needs a touch command after it"},
        {"finger 0 tap 1 2", "finger N must be a whole number from 1 to 10, not \"0\""},
        {"finger 11 tap 1 2", "from 1 to 10, not \"11\""},
        {"finger two tap 1 2", "not \"two\""},
        {"finger 1.5 tap 1 2", "not \"1.5\""},
        {"finger 2 wait 1", "finger goes before a touch command (tap, down, move, up, drag, rub or cancel), not wait"},
        {"finger 2 finger 3 tap 1 2", "not finger"},
        {"finger 2 back", "not back"},
        {"finger 2 jump", "unknown command \"jump\""},
        {"finger 2 tap 1", "tap needs X Y"},
        {"cancel 1 2", "cancel takes nothing after it"},
        {"together now", "together takes nothing after it"},
        {"end 1", "end takes nothing after it"},
    };
    // The second call to refusal sits in the failure message, which gtest evaluates only when the
    // check fails.
    for (const auto& c : cases) EXPECT_NE(refusal(c.line).find(c.reason), std::string::npos) << c.line << " -> " << refusal(c.line);
}

// Hands a script out a line at a time and notes the game clock whenever the runner reads on.
class ClockedLines : public std::streambuf {
public:
    // Entries must not be empty and must carry their own line endings, since they are served as
    // they are, with nothing added between them.
    explicit ClockedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // One entry for each line handed out, noted before its text is available. Entry n is therefore
    // the game time once the commands on the lines before it have played.
    std::vector<double> clockAtRead;

protected:
    // Called when the reader has used up the current line. The end of the list returns eof without
    // noting a time, so a reader that asks for more after the last line does not add an entry. The
    // line is copied into current_ because the get area points into that string until the next
    // call.
    int_type underflow() override {
        if (next_ == lines_.size()) return traits_type::eof();
        clockAtRead.push_back(engine::Director::getInstance()->getTotalTime());
        current_ = lines_[next_++];
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string current_;
};

// The same kind of mistake is met in two ways. Script::parse refuses the text as a whole, while
// the runner plays standard input as it arrives and finds the bad line after the earlier ones have
// taken effect.
TEST(RunnerScript, EachCommandPlaysAsItIsReadAndABadLineStopsTheRunThere) {
    ScriptError error;
    EXPECT_FALSE(Script::parse("wait 1\n# fine\ntap 1\nwait 2\n", "tour.txt", &error));
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.text, "tap 1");
    EXPECT_EQ(error.message(), "tour.txt:3: tap needs X Y: tap 1");

    // The first three lines end in a carriage return and newline, and the expected error text
    // shows that neither is left in the quoted command.
    ClockedLines lines({"wait 1\r\n", "wait 2\r\n", "fly 2 3\r\n", "wait 5\n"});
    std::istream in(&lines);
    std::ostringstream out, err;
    int launches = 0;
    const std::string data = ::testing::TempDir() + "runner-bad-line";
    // The callback takes the place of the game's launch and builds no scene. The clock still
    // advances, nothing is traced, and the count shows that the launch happened once before the
    // bad line was met.
    int status = Runner::main({"--data", data}, in, out, err, [&] { ++launches; });
    EXPECT_EQ(status, Runner::kUsage);
    EXPECT_EQ(err.str(), "moonclinic: <stdin>:3: unknown command \"fly\": fly 2 3\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(launches, 1);
    // Each line is read once the one before it has played; nothing after the bad line is read.
    ASSERT_EQ(lines.clockAtRead.size(), 3u);
    EXPECT_NEAR(lines.clockAtRead[0], 0, 1e-6);
    EXPECT_NEAR(lines.clockAtRead[1], 1, 1e-3);
    EXPECT_NEAR(lines.clockAtRead[2], 3, 1e-3);
    std::filesystem::remove_all(data);
}

// Endless bytes without a line end, as /dev/zero gives; counts what was taken.
class Endless : public std::streambuf {
public:
    // The get area is set from the member, not from the parameter, whose text has been moved away
    // by then. The start text is served first, and underflow is called once it is used up.
    explicit Endless(std::string start) : start_(std::move(start)) { setg(start_.data(), start_.data(), start_.data() + start_.size()); }
    // Counts the filler bytes alone. The start text is not included.
    std::size_t served = 0;

protected:
    // The cap is 64 MiB, far above the line bound, so a reader without a limit makes the test fail
    // on the served count instead of hanging. Filler comes in blocks of 4096 bytes, so served
    // grows in those steps and can pass a bound by a part of a block.
    int_type underflow() override {
        if (served > (64u << 20)) return traits_type::eof();  // the test ends even when nothing stops the read
        served += sizeof(block_);
        std::fill(std::begin(block_), std::end(block_), 'x');
        setg(block_, block_, block_ + sizeof(block_));
        return traits_type::to_int_type('x');
    }

private:
    std::string start_;
    char block_[4096];
};

TEST(RunnerScript, ALineLongerThanTheBoundIsAnErrorWithItsLineNumber) {
    Endless endless("wait 1\n\n");
    std::istream in(&endless);
    std::ostringstream out, err;
    const std::string data = ::testing::TempDir() + "runner-endless-line";
    EXPECT_EQ(Runner::main({"--data", data}, in, out, err, [] {}), Runner::kUsage);
    // The quoted text is cut to the first 40 characters of the line, so the error stays short
    // however much was read.
    EXPECT_EQ(err.str(), "moonclinic: <stdin>:3: the line is longer than 65536 bytes: " + std::string(40, 'x') + "\n");
    // Twice the bound leaves room for reading in blocks and is still far below the 64 MiB at which
    // the stream ends by itself.
    EXPECT_LT(endless.served, 2u * ScriptReader::kMaxLineBytes) << "the read stops at the bound";
    std::filesystem::remove_all(data);

    ScriptError error;
    // "type " adds 5 bytes to a text that already has the length of the bound, so this line is 5
    // bytes too long. With 5 fewer letters, as below, the line is exactly at the bound and is
    // accepted.
    EXPECT_FALSE(Script::parse("tap 1 2\ntype " + std::string(ScriptReader::kMaxLineBytes, 'y') + "\n", "long.txt", &error));
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.reason, "the line is longer than 65536 bytes");
    EXPECT_TRUE(Script::parse("type " + std::string(ScriptReader::kMaxLineBytes - 5, 'y'), "at-bound.txt", &error))
        << "a line of the bound itself is read";
}

TEST(RunnerScript, AClosedStandardInputOrAMissingAssetFolderExitsTwo) {
    const std::string data = ::testing::TempDir() + "runner-closed-input";
    bool launched = false;
    // A stream without a buffer starts out in a failed state, which stands for a closed standard
    // input. An empty string stream has a buffer and merely reaches its end, which is why it
    // passes further down.
    std::istream closed(nullptr);
    std::ostringstream out, err;
    EXPECT_EQ(Runner::main({"--data", data}, closed, out, err, [&] { launched = true; }), Runner::kUsage);
    EXPECT_EQ(err.str(), "moonclinic: standard input is closed: no script to read (give a SCRIPT file)\n");
    EXPECT_FALSE(launched);

    // An empty standard input is an empty script: it passes.
    std::istringstream empty;
    std::ostringstream emptyOut, emptyErr;
    EXPECT_EQ(Runner::main({"--data", data}, empty, emptyOut, emptyErr, [] {}), Runner::kPassed) << emptyErr.str();

    // The second bad path exists but is a regular file, so a check for existence alone would let
    // it through.
    const std::string file = data + "/not-a-folder";
    std::filesystem::create_directories(data);
    std::ofstream(file) << "x";
    for (const std::string& missing : {std::string("/no/such/art"), file}) {
        std::istringstream in("wait 1\n");
        std::ostringstream assetsOut, assetsErr;
        // The first --assets folder is valid, so the message has to name the second one: each
        // folder given is checked, and a good one does not make up for a bad one.
        EXPECT_EQ(Runner::main({"--assets", data, "--assets", missing, "--data", data}, in, assetsOut, assetsErr,
                               [&] { launched = true; }),
                  Runner::kUsage);
        EXPECT_EQ(assetsErr.str(), "moonclinic: no asset folder \"" + missing + "\"\n");
    }
    // The same flag served the closed input and both asset runs, so this shows that all three were
    // refused before the launch. The empty script had a callback of its own and could not set it.
    EXPECT_FALSE(launched);
    std::filesystem::remove_all(data);
}

TEST(RunnerScript, JunkAndOverlongLinesAreShownEscapedAndCutShort) {
    ScriptError error;
    // Control bytes and bytes that are not valid UTF-8 are printed as \x and two hex digits, so a
    // binary file cannot send escape sequences to the terminal. The escaping applies both to the
    // word in the reason and to the quoted line.
    EXPECT_FALSE(Script::parse("wait 1\n\x1b[2J\xff\xfe\x01 2\n", "junk.bin", &error));
    EXPECT_EQ(error.message(), "junk.bin:2: unknown command \"\\x1B[2J\\xFF\\xFE\\x01\": \\x1B[2J\\xFF\\xFE\\x01 2");

    // 60000 digits fit within the line bound, so the refusal comes from reading the number. The
    // digits would appear in the reason and again in the quoted line, and staying under 400
    // characters means both are cut.
    const std::string digits(60000, '1');
    EXPECT_FALSE(Script::parse("tap " + digits + " 2\n", "long.txt", &error));
    EXPECT_EQ(error.line, 1);
    EXPECT_LT(error.message().size(), 400u);
    EXPECT_NE(error.message().find("is not a number"), std::string::npos);
    // The limit counts characters, not bytes. The first five, three plain letters, an accented one
    // of two bytes and a space, take 6 bytes and are kept whole. The stray byte after them is
    // replaced by the dots.
    EXPECT_EQ(moonclinic::printable("caf\xC3\xA9 \xC3", 5), "caf\xC3\xA9 ...") << "whole characters stay";

    // A folder opens like a file but is no script.
    std::istringstream in;
    std::ostringstream out, err;
    const std::string folder = ::testing::TempDir() + "runner-script-folder";
    std::filesystem::create_directories(folder);
    // The data folder is placed inside the script folder, so a single remove_all clears both.
    EXPECT_EQ(Runner::main({"--data", folder + "/data", folder}, in, out, err, [] {}), Runner::kUsage);
    EXPECT_EQ(err.str(), "moonclinic: cannot read the script \"" + folder + "\"\n");
    std::filesystem::remove_all(folder);
}

TEST(RunnerCommandLine, ReadsEveryOptionAndItsDefaults) {
    std::string error;
    // The script defaults to "-", which means standard input. --data is given here so that the
    // result does not depend on the environment of the machine.
    auto defaults = CommandLine::parse({"--data", "/tmp/d"}, &error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->script, "-");
    EXPECT_EQ(defaults->seed, 1u);
    EXPECT_EQ(defaults->language, "en");
    EXPECT_FALSE(defaults->log);
    EXPECT_TRUE(defaults->assetDirs.empty());

    // Options take their value as the next argument or after an equals sign. --assets may be
    // repeated and keeps its order, and 4294967295 is the largest seed, the top of an unsigned
    // 32-bit number.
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
    // Two folders from the command line and two built-in ones. The order matters because the
    // earlier folders are the ones meant to take precedence.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], "art");
    EXPECT_EQ(paths[1], "more");
    EXPECT_EQ(paths[2], MOONCLINIC_PACK_DIR);
    EXPECT_EQ(paths[3], MOONCLINIC_ASSETS);

    // After "--" an argument is a script name even when it starts with dashes. A lone "-" is not
    // an option either, and names standard input explicitly.
    auto dash = CommandLine::parse({"--data", "/d", "--", "--odd-name.txt"}, &error);
    ASSERT_TRUE(dash);
    EXPECT_EQ(dash->script, "--odd-name.txt");
    auto stdinScript = CommandLine::parse({"--data", "/d", "-"}, &error);
    ASSERT_TRUE(stdinScript);
    EXPECT_EQ(stdinScript->script, "-");
}

TEST(RunnerCommandLine, UsageErrorsExitTwo) {
    // The seeds fail in different ways: no value, a sign, trailing letters, and 99999999999, which
    // is above 4294967295. An empty --data= counts as a missing value, and a second script name is
    // refused instead of replacing the first.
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
    // An unreadable script shares the exit status of a usage error but not its text: the exact
    // comparison shows that no usage lines follow.
    EXPECT_EQ(Runner::main({"--data", "/tmp/d", "/no/such/script.txt"}, in, out, err, [] {}), Runner::kUsage);
    EXPECT_EQ(err.str(), "moonclinic: cannot read the script \"/no/such/script.txt\"\n");

    // Asking for help is a success, so the usage text goes to the output stream and the status is
    // kPassed. In the cases above it goes to the error stream.
    std::ostringstream helpOut, helpErr;
    EXPECT_EQ(Runner::main({"--help"}, in, helpOut, helpErr, [] {}), Runner::kPassed);
    EXPECT_NE(helpOut.str().find("usage: moonclinic"), std::string::npos);
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. A
    // null value clears the variable. The name is kept as a pointer, so it has to outlive this
    // object, as a string literal does.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back what was there before, and removes the variable if it did not exist, so later
    // tests see the environment they started with.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Empty means the variable was not set, which is different from one set to an empty string.
    std::optional<std::string> old_;
};

TEST(RunnerCommandLine, DefaultDataFolderFollowsTheBaseDirectoryRules) {
    {
        // An absolute XDG_DATA_HOME wins over HOME. parse with no arguments has to arrive at the
        // same folder, so the default is filled in there too.
        EnvVar xdg("XDG_DATA_HOME", "/srv/share");
        EnvVar home("HOME", "/home/kid");
        EXPECT_EQ(CommandLine::defaultDataDir(), "/srv/share/moonclinic");
        std::string error;
        EXPECT_EQ(CommandLine::parse({}, &error)->dataDir, "/srv/share/moonclinic");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", "relative/share");  // ignored: not absolute
        // The slash at the end of HOME must not be doubled in the result.
        EnvVar home("HOME", "/home/kid/");
        EXPECT_EQ(CommandLine::defaultDataDir(), "/home/kid/.local/share/moonclinic");
    }
    {
        // Without XDG_DATA_HOME the folder falls back to .local/share under HOME, the same as with
        // a relative value.
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        EnvVar home("HOME", "/home/kid");
        EXPECT_EQ(CommandLine::defaultDataDir(), "/home/kid/.local/share/moonclinic");
    }
}

}  // namespace
