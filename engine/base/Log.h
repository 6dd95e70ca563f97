#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/Recording.h"

namespace engine {

/// Android log priorities, numbered as the host numbers them.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6, Fatal = 7 };

/// One captured log line.
struct LogLine {
    enum class Kind { Developer, Android, Assertion, Engine };
    Kind kind = Kind::Developer;
    LogPriority priority = LogPriority::Debug;
    std::string tag;   ///< Android lines only
    std::string text;
};

/// Where every log line goes: kept in memory for tests and forwarded to the sinks.
class LogCapture {
public:
    static LogCapture& instance();
    /// Records a line and hands it to the sinks.
    void write(LogLine line);
    /// Every line recorded since the last clear.
    const Recording<LogLine>& lines() const { return lines_; }
    /// Whether some recorded line contains `fragment`.
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }
    /// Adds a sink called for every new line; returns its id.
    int addSink(std::function<void(const LogLine&)> sink);
    void removeSink(int id);
    /// Mirrors every line to standard error (off by default).
    void setEcho(bool on) { echo_ = on; }

private:
    Recording<LogLine> lines_;
    std::vector<std::pair<int, std::function<void(const LogLine&)>>> sinks_;
    int nextSinkId_ = 1;
    bool echo_ = false;
};

/// printf-style developer log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// The Android log: priority, tag and a printf-style text.
void androidLog(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// The engine's own diagnostics (missing assets, read errors).
void engineLog(const std::string& text);
/// The assertion report: when `condition` is false, logs `message` and carries on.
void assertReport(bool condition, const std::string& message);

/// printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
