#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"

namespace placeholders {

using engine::Color4B;

/// Plain generated stand-ins for the art: a fill in a colour of the picture's own (a hash of
/// its name) inside a 2-pixel darker border, written as PNG files.
class PlaceholderPictures {
public:
    /// One line of a picture table.
    struct Entry {
        std::string name;
        int width = 0;
        int height = 0;
    };

    /// The fill colour for `name`: opaque, never very dark, stable across runs.
    static Color4B fillColor(const std::string& name);
    /// The border colour for `name` (the fill, darker).
    static Color4B borderColor(const std::string& name);

    /// Writes one placeholder PNG (8-bit RGB) to `path`, creating its folders; false (with
    /// `*error`) on failure.
    static bool writePng(const std::string& path, int width, int height, const std::string& name,
                         std::string* error = nullptr);

    /// Parses a table: one picture a line as "NAME WIDTH HEIGHT" (the name may hold spaces, the
    /// two numbers come last), blank lines and lines starting with "#" ignored. Bad lines are
    /// skipped with an error line "TABLE:LINE: ..." in `errors`.
    static std::vector<Entry> parseTable(std::string_view text, const std::string& tableName,
                                         std::vector<std::string>* errors);

    /// Writes every entry under `outDir` (names may hold subfolders; absolute names and ".."
    /// are refused). Returns how many pictures were written; failures go to `errors`.
    static int writeAll(const std::vector<Entry>& entries, const std::string& outDir,
                        std::vector<std::string>* errors);
};

}  // namespace placeholders
