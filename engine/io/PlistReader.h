#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "io/Value.h"

namespace engine {

/// Reads XML property lists into a Value tree.
///
/// What is not well-formed XML, not a plist, empty, missing, too deeply nested or holds a
/// value of the wrong form is rejected with one error line naming the file; the line is also
/// written to the engine log. A later duplicate dictionary key replaces the earlier one.
class PlistReader {
public:
    /// Containers nested deeper than this are rejected (the reader recurses once per level).
    static constexpr int kMaxDepth = 256;

    /// Reads the asset `name` through the asset folders.
    static std::optional<Value> readFile(const std::string& name, std::string* error = nullptr);
    /// Reads a property list held in `text`; `nameForErrors` names it in the error.
    static std::optional<Value> readString(std::string_view text, const std::string& nameForErrors = "<text>",
                                           std::string* error = nullptr);
    /// Reads a property list held in `size` bytes at `bytes`.
    static std::optional<Value> readData(const void* bytes, std::size_t size, const std::string& nameForErrors,
                                         std::string* error = nullptr);

    /// Decodes base64 text, skipping white space; false on any other stray character.
    static bool decodeBase64(std::string_view text, Value::DataType& out);
};

}  // namespace engine
