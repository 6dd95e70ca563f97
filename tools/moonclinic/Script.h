#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moonclinic {

/// One script line the runner can play.
struct ScriptCommand {
    enum class Kind {
        Wait,        ///< numbers: seconds
        Frames,      ///< count: frames
        Tap,         ///< numbers: x, y
        Down,        ///< numbers: x, y
        Move,        ///< numbers: x, y
        Up,          ///< numbers: x, y
        Drag,        ///< numbers: x1, y1, x2, y2, seconds
        Rub,         ///< numbers: x, y, radius, seconds (negative: one move a frame); count: moves
        Back,
        Host,        ///< text: the native's name; argument: ScaleMyView's N
        Background,
        Foreground,
        Type,        ///< text: what is typed
        Return,
        Snapshot,    ///< text: the file
        Dump,
        ExpectScene, ///< text: the class
        ExpectNode,  ///< text: the class
        UntilScene,  ///< text: the class; numbers: seconds
        UntilNode,   ///< text: the class; numbers: seconds
        Cancel,      ///< the finger's touch is taken away where it last was
        Together,    ///< the commands up to End share one frame
        End,
    };

    Kind kind = Kind::Wait;
    int line = 0;                 ///< 1-based line number in the script
    std::string source;           ///< the line as written, without its comment
    std::vector<double> numbers;  ///< see Kind
    int count = 0;                ///< see Kind
    std::string text;             ///< see Kind
    std::string argument;         ///< see Kind
    int finger = 1;               ///< the finger of a touch command, 1 to 10 (`finger N` before it)

    /// The command's name as a script writes it ("tap", "until"...).
    static const char* nameOf(Kind kind);
    /// Whether `kind` is done with a finger (tap, down, move, up, drag, rub, cancel).
    static bool isTouch(Kind kind);
    /// Whether `kind` may stand between `together` and `end`: it reaches the game without a
    /// frame of its own (tap, down, move, up, cancel, back).
    static bool sharesFrame(Kind kind);
    /// Whether `kind` lets game time pass by itself (wait, frames, until).
    static bool isWait(Kind kind);
};

/// Why a script line cannot be read.
struct ScriptError {
    std::string script;  ///< the script's name ("<stdin>" for standard input)
    int line = 0;        ///< 1-based
    std::string text;    ///< the line as written
    std::string reason;  ///< what is wrong with it

    /// "SCRIPT:LINE: REASON: TEXT", the message the runner prints.
    std::string message() const;
};

/// `text` as a message may show it: control bytes and bytes that are not UTF-8 as "\xNN", and
/// past `most` characters cut short with "...".
std::string printable(std::string_view text, std::size_t most = 80);

/// Reads a script a line at a time from a stream, so a script of any length costs the memory of
/// one line: blank lines and comments are skipped, a line longer than kMaxLineBytes is an error,
/// and `together` ... `end` must pair up with only frame-sharing commands between them.
class ScriptReader {
public:
    /// Longest line read, in bytes without its line end.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    /// Reads from `in` (which must outlive the reader); `name` names the script in errors.
    ScriptReader(std::istream& in, std::string name);
    /// The next command; nullopt at the end of the script or at the first error (see failed()).
    std::optional<ScriptCommand> next();
    /// Whether reading stopped at an error.
    bool failed() const { return failed_; }
    /// The error reading stopped at.
    const ScriptError& error() const { return error_; }
    /// The script's name.
    const std::string& name() const { return name_; }

private:
    bool readLine(std::string& line);
    std::optional<ScriptCommand> fail(int line, std::string_view text, std::string reason);

    std::istream& in_;
    std::string name_;
    int line_ = 0;
    int togetherLine_ = 0;  // the open `together`, or 0
    bool done_ = false;
    bool failed_ = false;
    ScriptError error_;
};

/// A parsed script: one command a line, "#" starts a comment, blank lines skipped.
///
/// A "#" starts a comment at the start of a line or after a blank; `type` takes the rest of its
/// line verbatim (a "#" in it is typed). Coordinates are design-space screen points.
class Script {
public:
    /// Parses `text`; nullopt with `*error` set at the first line that cannot be read.
    static std::optional<Script> parse(std::string_view text, const std::string& name, ScriptError* error);
    /// Parses one line (`number` is 1-based); nullopt when it is blank or a comment, and also
    /// (with `*reason` set) when it cannot be read.
    static std::optional<ScriptCommand> parseLine(std::string_view line, int number, std::string* reason);

    /// The commands in script order.
    const std::vector<ScriptCommand>& commands() const { return commands_; }
    /// The script's name as given to parse.
    const std::string& name() const { return name_; }

    /// Default drag length in seconds.
    static constexpr double kDefaultDragSeconds = 0.5;
    /// Default time an `until` waits, in seconds.
    static constexpr double kDefaultUntilSeconds = 30;
    /// Longest time one command may name, in seconds (a day of game time).
    static constexpr double kMaxSeconds = 86400;

private:
    std::string name_;
    std::vector<ScriptCommand> commands_;
};

}  // namespace moonclinic
