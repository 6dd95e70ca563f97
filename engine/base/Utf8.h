#pragma once
#include <cstddef>
#include <string>

namespace engine {

/// Whether `c` continues a multi-byte UTF-8 sequence (10xxxxxx).
constexpr bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
/// The index just past the character that starts at byte `i` of `text`: a whole multi-byte
/// sequence, or the one byte when it starts none (a stray or cut-short byte is a character).
std::size_t utf8Next(const std::string& text, std::size_t i);
/// The number of characters (code points) of UTF-8 `text`; stray bytes count one each.
std::size_t utf8Length(const std::string& text);
/// The first `count` characters of UTF-8 `text` (all of it when shorter).
std::string utf8Prefix(const std::string& text, std::size_t count);

}  // namespace engine
