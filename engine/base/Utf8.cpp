#include "base/Utf8.h"

namespace engine {

std::size_t utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += isUtf8Continuation(c) ? 0 : 1;
    return n;
}

std::string utf8Prefix(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isUtf8Continuation(text[i])) continue;
        if (seen == count) return text.substr(0, i);
        ++seen;
    }
    return text;
}

}  // namespace engine
