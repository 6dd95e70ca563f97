/*
 * Reads script text into commands, with a reason for each line it cannot accept. ScriptReader
 * takes one line at a time from a stream, hands it to Script::parseLine() and checks the order of
 * `together` and `end`, which a single line cannot show. parseLine() finds the command's name in a
 * table, and readArgs() fills in the fields that Player later reads by position. Script::parse()
 * runs the same reader over a text in memory. After its first error, or the end of the input, a
 * reader gives no more commands.
 */
#include "moonclinic/Script.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <sstream>
#include <streambuf>

#include "base/Log.h"
#include "base/Utf8.h"

namespace moonclinic {

namespace {

using Kind = ScriptCommand::Kind;

// A carriage return counts as blank, so lines ending in "\r\n" read like the others.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A "#" at the start or after a blank begins the comment; one inside a word (a file name, a
// class) does not.
std::string_view withoutComment(std::string_view s) {
    // "a#b #c" is cut to "a#b ", and callers trim the blank that is left.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || isBlank(s[i - 1]))) return s.substr(0, i);
    return s;
}

// The words are views into `s`, so the line they came from must outlive them.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<double> toNumber(std::string_view word) {
    double value = 0;
    const char* first = word.data();
    const char* last = first + word.size();
    // from_chars takes no leading plus sign, so one is skipped here to let "+5" read as 5.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole word must be used, which refuses "5s". from_chars also reads "inf" and "nan", and
    // the finite test turns those away.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Takes whole numbers from 0 up to the largest int. "3.5" stops at the point and is refused, as
// are "-1" and "+1".
std::optional<int> toCount(std::string_view word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < 0) return std::nullopt;
    return value;
}

struct Spec {
    const char* name;
    Kind kind;
};

// `expect` and `until` are listed with their scene kinds; readArgs() changes them to the node
// kinds once it has seen the next word. The node kinds have no row, so nameOf() answers for them
// itself.
constexpr Spec kCommands[] = {
    {"wait", Kind::Wait},       {"frames", Kind::Frames},         {"tap", Kind::Tap},
    {"down", Kind::Down},       {"move", Kind::Move},             {"up", Kind::Up},
    {"drag", Kind::Drag},       {"rub", Kind::Rub},               {"back", Kind::Back},
    {"host", Kind::Host},       {"background", Kind::Background}, {"foreground", Kind::Foreground},
    {"type", Kind::Type},       {"return", Kind::Return},         {"snapshot", Kind::Snapshot},
    {"dump", Kind::Dump},       {"expect", Kind::ExpectScene},    {"until", Kind::UntilScene},
    {"cancel", Kind::Cancel},   {"together", Kind::Together},     {"end", Kind::End},
};

// Must match the size of Player's finger array, which is indexed without a check. The reasons in
// parseLine() and the usage text spell out the 10 themselves.
constexpr int kFingers = 10;

// Player::play compares against these names and treats whatever is left as saveShareCallback, so a
// name added here needs a branch there.
constexpr const char* kNatives[] = {"ScaleMyView", "isAdColonyAdAvailable", "AdColonyVideoShown",
                                    "saveShareCallback"};

// Reads the words of one command into `cmd`; returns "" or the reason it cannot.
class LineReader {
public:
    LineReader(ScriptCommand& cmd, std::vector<std::string_view> args) : cmd_(cmd), args_(std::move(args)) {}

    // Must be asked before the readers below, which index `args_` without a check.
    bool count(std::size_t least, std::size_t most) const { return args_.size() >= least && args_.size() <= most; }

    // Appends args_[i] as a number; `what` names it in the reason.
    std::string number(std::size_t i, const char* what) {
        auto value = toNumber(args_[i]);
        if (!value) return std::string(what) + " \"" + printable(args_[i]) + "\" is not a number";
        // Points and radii are floats in the engine; past their range a number has no meaning.
        if (std::fabs(*value) > std::numeric_limits<float>::max())
            return std::string(what) + " \"" + printable(args_[i]) + "\" is out of range";
        // Values are appended in the order read, and that order is the contract with Player, which
        // picks them by index.
        cmd_.numbers.push_back(*value);
        return {};
    }
    std::string seconds(std::size_t i, const char* what) {
        if (auto reason = number(i, what); !reason.empty()) return reason;
        // The value is already in `numbers` when a check here refuses it; that does no harm to the
        // result, because parseLine() drops the command whenever there is a reason.
        double s = cmd_.numbers.back();
        if (s < 0) return std::string(what) + " must not be negative";
        if (s > Script::kMaxSeconds) return std::string(what) + " is longer than a day";
        return {};
    }
    std::string whole(std::size_t i, const char* what) {
        auto value = toCount(args_[i]);
        if (!value) return std::string(what) + " \"" + printable(args_[i]) + "\" is not a whole number";
        if (*value > Script::kMaxSeconds * 60) return std::string(what) + " is more than a day of frames";
        // A count goes to its own field and leaves `numbers` alone. So in "rub X Y R N S" the
        // seconds are the fifth word but land in `numbers[3]`.
        cmd_.count = *value;
        return {};
    }
    // The first `n` words as coordinates: X Y, or X1 Y1 X2 Y2.
    std::string points(std::size_t n) {
        static const char* const pair[] = {"X", "Y"};
        static const char* const line[] = {"X1", "Y1", "X2", "Y2"};
        // The labels match the usage text, so a reason names the coordinate as the script's writer
        // knows it.
        for (std::size_t i = 0; i < n; ++i)
            if (auto reason = number(i, n == 4 ? line[i] : pair[i]); !reason.empty()) return reason;
        return {};
    }

private:
    ScriptCommand& cmd_;
    std::vector<std::string_view> args_;
};

// `args` holds the words of `rest`. Most commands use the words; `type` and `snapshot` take `rest`
// itself, because their text may contain blanks. Each case checks the number of words before it
// reads any.
std::string readArgs(ScriptCommand& cmd, std::string_view rest, const std::vector<std::string_view>& args) {
    LineReader r(cmd, args);
    switch (cmd.kind) {
        case Kind::Wait:
            if (!r.count(1, 1)) return "wait needs S";
            return r.seconds(0, "S");
        case Kind::Frames:
            if (!r.count(1, 1)) return "frames needs N";
            return r.whole(0, "N");
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (!r.count(2, 2)) return std::string(ScriptCommand::nameOf(cmd.kind)) + " needs X Y";
            return r.points(2);
        case Kind::Drag:
            if (!r.count(4, 5)) return "drag needs X1 Y1 X2 Y2 [S]";
            if (auto reason = r.points(4); !reason.empty()) return reason;
            if (args.size() == 5) return r.seconds(4, "S");
            // The default takes the place of the missing word, so Player finds the length in
            // `numbers[4]` either way.
            cmd.numbers.push_back(Script::kDefaultDragSeconds);
            return {};
        case Kind::Rub:
            if (!r.count(4, 5)) return "rub needs X Y R N [S]";
            if (auto reason = r.points(2); !reason.empty()) return reason;
            if (auto reason = r.number(2, "R"); !reason.empty()) return reason;
            if (auto reason = r.whole(3, "N"); !reason.empty()) return reason;
            if (args.size() == 5) return r.seconds(4, "S");
            // A script cannot give this value itself, since seconds() refuses negatives, so it can
            // only mean that S was left out.
            cmd.numbers.push_back(-1);  // one move a frame
            return {};
        case Kind::Back:
        case Kind::Background:
        case Kind::Foreground:
        case Kind::Return:
        case Kind::Dump:
        case Kind::Cancel:
        case Kind::Together:
        case Kind::End:
            if (!args.empty()) return std::string(ScriptCommand::nameOf(cmd.kind)) + " takes nothing after it";
            return {};
        case Kind::Host: {
            if (args.empty()) return "host needs a native: ScaleMyView N, isAdColonyAdAvailable, AdColonyVideoShown or saveShareCallback";
            std::string native(args[0]);
            bool known = false;
            for (const char* name : kNatives) known = known || native == name;
            if (!known) return "unknown native \"" + printable(native) + "\"";
            cmd.text = native;
            if (native == "ScaleMyView") {
                if (args.size() != 2) return "host ScaleMyView needs N";
                // Kept as text and not checked to be a number; Player passes it on as it stands.
                cmd.argument = std::string(args[1]);
            } else if (args.size() != 1) {
                return "host " + native + " takes nothing after it";
            }
            return {};
        }
        case Kind::Type:
            if (rest.empty()) return "type needs TEXT";
            // Inner blanks and any "#" are kept: `type a  # b` types "a  # b".
            cmd.text = std::string(rest);
            return {};
        case Kind::Snapshot: {
            // The rest of the line is one name, so "snapshot my screen.png # x" writes "my
            // screen.png".
            std::string_view file = trim(withoutComment(rest));
            if (file.empty()) return "snapshot needs FILE";
            cmd.text = std::string(file);
            return {};
        }
        case Kind::ExpectScene:
        case Kind::UntilScene: {
            bool until = cmd.kind == Kind::UntilScene;
            const char* form = until ? "until needs scene CLASS [S] or node CLASS [S]" : "expect needs scene CLASS or node CLASS";
            // `until` may have a third word for its limit, `expect` may not.
            if (args.size() < 2 || args.size() > (until ? 3u : 2u)) return form;
            // The kind is settled here, after the table lookup. nameOf() gives the same word for
            // both kinds, so messages do not change.
            if (args[0] == "node")
                cmd.kind = until ? Kind::UntilNode : Kind::ExpectNode;
            else if (args[0] != "scene")
                return form;
            cmd.text = std::string(args[1]);
            if (!until) return {};
            if (args.size() == 3) return r.seconds(2, "S");
            cmd.numbers.push_back(Script::kDefaultUntilSeconds);
            return {};
        }
        case Kind::ExpectNode:
        case Kind::UntilNode:
            break;  // made from expect/until above
    }
    return "cannot read the command";
}

}  // namespace

// Makes script text fit for a one-line message: at most `most` characters are shown, counted as
// characters and not bytes, and unprintable bytes are written as hex.
std::string printable(std::string_view text, std::size_t most) {
    const std::string bytes(text);
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < bytes.size(); ++shown) {
        // Reached only while text remains, so with `most` 3 "abcd" gives "abc..." but "abc" stays
        // whole.
        if (shown == most) return out + "...";
        std::size_t next = engine::utf8Next(bytes, i);
        auto c = static_cast<unsigned char>(bytes[i]);
        // A sequence of several bytes is copied unbroken. A single byte must be printable ASCII,
        // otherwise it is escaped: a tab becomes \x09.
        if (next > i + 1 || (c >= 0x20 && c < 0x7F))
            out.append(bytes, i, next - i);
        else
            out += engine::formatString("\\x%02X", static_cast<unsigned>(c));
        i = next;
    }
    return out;
}

const char* ScriptCommand::nameOf(Kind kind) {
    switch (kind) {
        case Kind::ExpectNode: return "expect";
        case Kind::UntilNode: return "until";
        default:
            for (const auto& spec : kCommands)
                if (spec.kind == kind) return spec.name;
    }
    return "?";
}

// Decides two things: which commands may follow `finger N`, and which ones Player hands to
// touch().
bool ScriptCommand::isTouch(Kind kind) {
    return kind == Kind::Tap || kind == Kind::Down || kind == Kind::Move || kind == Kind::Up || kind == Kind::Drag ||
           kind == Kind::Rub || kind == Kind::Cancel;
}

// Drag and rub are touches but spread over frames of their own, so they are left out. `together`
// and `end` are not here either; callers deal with them separately.
bool ScriptCommand::sharesFrame(Kind kind) {
    return kind == Kind::Tap || kind == Kind::Down || kind == Kind::Move || kind == Kind::Up ||
           kind == Kind::Cancel || kind == Kind::Back;
}

// The reader uses this only to choose a clearer reason; a wait inside `together` would be refused
// by sharesFrame() anyway.
bool ScriptCommand::isWait(Kind kind) {
    return kind == Kind::Wait || kind == Kind::Frames || kind == Kind::UntilScene || kind == Kind::UntilNode;
}

std::string ScriptError::message() const {
    return script + ":" + std::to_string(line) + ": " + reason + ": " + printable(text, 200);
}

// Returns nothing in two cases: an empty `reason` means a blank or comment line, a filled one
// means an error. A caller that passes null cannot tell them apart.
std::optional<ScriptCommand> Script::parseLine(std::string_view line, int number, std::string* reason) {
    if (reason) reason->clear();
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    std::string_view body = trim(line);
    if (body.empty() || body.front() == '#') return std::nullopt;

    // Returns the first word and leaves in `rest` what follows it without leading blanks: "tap 1
    // 2" gives "tap" and "1 2".
    auto split = [](std::string_view text, std::string_view& rest) {
        std::size_t end = 0;
        while (end < text.size() && !isBlank(text[end])) ++end;
        rest = text.substr(end);
        while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
        return text.substr(0, end);
    };
    std::string_view rest;
    std::string_view word = split(body, rest);

    ScriptCommand cmd;
    cmd.line = number;
    // `finger N` names the finger of the touch command that follows it on the line.
    bool fingered = false;
    if (word == "finger") {
        std::string_view command;
        // The comment is cut off first, so in "finger 2 # tap" no command is left and the line is
        // refused.
        std::string_view count = split(trim(withoutComment(rest)), command);
        if (count.empty()) {
            if (reason) *reason = "finger needs N and a touch command (tap, down, move, up, drag, rub or cancel)";
            return std::nullopt;
        }
        auto n = toCount(count);
        if (!n || *n < 1 || *n > kFingers) {
            if (reason) *reason = "finger N must be a whole number from 1 to 10, not \"" + printable(count) + "\"";
            return std::nullopt;
        }
        cmd.finger = *n;
        fingered = true;
        // From here the line is read as if it began with the command after the number;
        // `cmd.source` still keeps the prefix, as it is taken from `body`.
        word = split(command, rest);
        if (word.empty()) {
            if (reason) *reason = "finger " + std::to_string(*n) + " needs a touch command after it (tap, down, move, up, drag, rub or cancel)";
            return std::nullopt;
        }
    }
    bool known = false;
    for (const auto& spec : kCommands)
        if (word == spec.name) {
            cmd.kind = spec.kind;
            known = true;
        }
    const bool touch = known && ScriptCommand::isTouch(cmd.kind);
    // "finger" is not in the table, so a second one has to be tested by name. Any other unknown
    // word passes on to the "unknown command" reason below.
    if (fingered && !touch && (known || word == "finger")) {
        if (reason) *reason = "finger goes before a touch command (tap, down, move, up, drag, rub or cancel), not " + printable(word);
        return std::nullopt;
    }
    if (!known) {
        if (reason) *reason = "unknown command \"" + printable(withoutComment(word)) + "\"";
        return std::nullopt;
    }

    // `type` keeps its whole line; every other command loses a trailing comment.
    if (cmd.kind == Kind::Type) {
        cmd.source = std::string(body);
    } else {
        // Cut before words() splits it, so that a comment is not counted among the arguments.
        rest = trim(withoutComment(rest));
        cmd.source = std::string(trim(withoutComment(body)));
    }
    std::string why = readArgs(cmd, rest, words(rest));
    if (!why.empty()) {
        if (reason) *reason = why;
        return std::nullopt;
    }
    return cmd;
}

ScriptReader::ScriptReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

// Ends the reader for good: `done_` makes every later next() return nothing, and the first error
// stays in place.
std::optional<ScriptCommand> ScriptReader::fail(int line, std::string_view text, std::string reason) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    error_ = {name_, line, std::string(trim(text)), std::move(reason)};
    failed_ = true;
    done_ = true;
    return std::nullopt;
}

// One line into `line` without its "\n"; false at the end of the input. A line past the bound
// stops the read there, so endless input without a line end is not held in memory.
bool ScriptReader::readLine(std::string& line) {
    line.clear();
    // Reads from the buffer directly, so the stream's own end and fail flags are not set by
    // reaching the end.
    std::streambuf* buffer = in_.rdbuf();
    if (!buffer) return false;
    using Traits = std::streambuf::traits_type;
    for (Traits::int_type c = buffer->sbumpc();; c = buffer->sbumpc()) {
        // A last line without a line end still counts as a line, while an empty remainder is the
        // end of the input.
        if (Traits::eq_int_type(c, Traits::eof())) return !line.empty();
        if (Traits::to_char_type(c) == '\n') return true;
        // Tested after the line end, so a line of exactly `kMaxLineBytes` passes. A longer one
        // comes back one byte over the bound, which is how next() knows it.
        if (line.size() == kMaxLineBytes) {
            line.push_back(Traits::to_char_type(c));  // marks the line as too long
            return true;
        }
        line.push_back(Traits::to_char_type(c));
    }
}

// Skips blank and comment lines and returns the next command, or nothing at the end or on an
// error. `togetherLine_` is the line of the `together` still open, or 0 when there is none.
std::optional<ScriptCommand> ScriptReader::next() {
    std::string line;
    while (!done_) {
        if (!readLine(line)) {
            done_ = true;
            // Reported at the line that opened the group, as the end of the input would not show
            // where to look.
            if (togetherLine_) return fail(togetherLine_, "together", "together is never closed by end");
            return std::nullopt;
        }
        // Skipped lines are counted too, so the numbers in messages match the script file.
        ++line_;
        if (line.size() > kMaxLineBytes)
            return fail(line_, line.substr(0, 40), "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        std::string reason;
        auto cmd = Script::parseLine(line, line_, &reason);
        if (!cmd) {
            if (!reason.empty()) return fail(line_, line, reason);
            continue;
        }
        const std::string opened = " (opened on line " + std::to_string(togetherLine_) + ")";
        if (cmd->kind == Kind::Together) {
            if (togetherLine_) return fail(line_, line, "together cannot nest inside together" + opened);
            togetherLine_ = line_;
        } else if (cmd->kind == Kind::End) {
            if (!togetherLine_) return fail(line_, line, "end without together");
            togetherLine_ = 0;
        } else if (togetherLine_ && ScriptCommand::isWait(cmd->kind)) {
            // Refused while reading, so the script stops here before the command reaches the
            // player.
            return fail(line_, line, std::string("no ") + ScriptCommand::nameOf(cmd->kind) +
                                         " inside together" + opened + ": its commands share one frame");
        } else if (togetherLine_ && !ScriptCommand::sharesFrame(cmd->kind)) {
            return fail(line_, line, std::string(ScriptCommand::nameOf(cmd->kind)) + " cannot be inside together" +
                                         opened + ": only tap, down, move, up, cancel and back share its frame");
        }
        return cmd;
    }
    return std::nullopt;
}

// All or nothing: one bad line anywhere gives no script, whereas a reader used directly has by
// then handed out the commands before it.
std::optional<Script> Script::parse(std::string_view text, const std::string& name, ScriptError* error) {
    Script script;
    script.name_ = name;
    std::istringstream in{std::string(text)};
    ScriptReader reader(in, name);
    while (auto cmd = reader.next()) script.commands_.push_back(std::move(*cmd));
    if (reader.failed()) {
        if (error) *error = reader.error();
        return std::nullopt;
    }
    return script;
}

}  // namespace moonclinic
