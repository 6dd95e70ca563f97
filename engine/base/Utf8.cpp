/*
 * Walks UTF-8 by lead byte. Counting and cutting both advance through utf8Next, so they agree on
 * what one character is.
 */
#include "base/Utf8.h"

namespace engine {

std::size_t utf8Next(const std::string& text, std::size_t i) {
    if (i >= text.size()) return text.size();
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    // Bytes outside these ranges, such as ASCII, C0 or FF, keep extra at 0 and advance by one.
    if (lead >= 0xC2 && lead <= 0xDF)
        extra = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
        extra = 2;
    else if (lead >= 0xF0 && lead <= 0xF4)
        extra = 3;
    // A text ending in E2 82 lacks the third byte, so E2 is consumed alone and 82 then counts as a
    // second character.
    for (std::size_t k = 1; k <= extra; ++k)
        if (i + k >= text.size() || !isUtf8Continuation(text[i + k])) return i + 1;
    return i + extra + 1;
}

std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i = utf8Next(text, i)) ++n;
    return n;
}

std::string utf8Prefix(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t seen = 0; seen < count && end < text.size(); ++seen) end = utf8Next(text, end);
    return text.substr(0, end);
}

}  // namespace engine
