/*
 * Formats messages and funnels them through LogCapture::write, which optionally echoes each line
 * to stderr, stores it and hands it to the sinks. The printf-style entry points share vformat and
 * differ in the kind, priority and tag they attach.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
std::string vformat(const char* format, va_list args) {
    // The first vsnprintf only measures, but it uses up the argument list it is given, so it gets
    // a copy and the original stays fresh for the second call.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative count means a formatting error; that and an empty result both give an empty
    // string.
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}
}  // namespace

LogCapture& LogCapture::instance() {
    static LogCapture capture;
    return capture;
}

void LogCapture::write(LogLine line) {
    if (echo_) std::fprintf(stderr, "%s%s%s\n", line.tag.c_str(), line.tag.empty() ? "" : ": ", line.text.c_str());
    lines_.push_back(line);
    // Because the loop walks a copy, a sink removed during this pass still receives the current
    // line, and one added waits for the next.
    auto sinks = sinks_;  // a sink may add or remove sinks
    for (auto& [id, sink] : sinks) sink(line);
}

bool LogCapture::contains(const std::string& fragment) const {
    for (const auto& line : lines_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::addSink(std::function<void(const LogLine&)> sink) {
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    // Ids only count up, so a removed sink's id is not handed out again.
    return nextSinkId_++;
}

void LogCapture::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    LogCapture::instance().write({LogLine::Kind::Developer, LogPriority::Debug, "", std::move(text)});
}

void androidLog(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    LogCapture::instance().write({LogLine::Kind::Android, priority, tag ? tag : "", std::move(text)});
}

// The text is not a format string, so percent signs in it are kept as they are.
void engineLog(const std::string& text) {
    LogCapture::instance().write({LogLine::Kind::Engine, LogPriority::Info, "", text});
}

void assertReport(bool condition, const std::string& message) {
    if (condition) return;
    LogCapture::instance().write({LogLine::Kind::Assertion, LogPriority::Error, "assert", message});
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

}  // namespace engine
