// Turns a picture table ("NAME WIDTH HEIGHT" a line) into placeholder PNGs in an output folder.
#include <cstdio>
#include <string>
#include <vector>

#include "io/FileUtils.h"
#include "placeholders/PlaceholderPictures.h"

// Exits with 2 for a wrong number of arguments, 1 when the table cannot be read or the error list
// ends up non-empty, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLE OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string table = argv[1];
    const std::string outDir = argv[2];

    std::vector<std::uint8_t> bytes;
    if (!engine::FileUtils::readWholeFile(table, bytes)) {
        std::fprintf(stderr, "%s: cannot read the table\n", table.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    // A parse error does not stop the run: the entries that came back are still written, and the
    // list both calls were given decides the exit status.
    auto entries = placeholders::PlaceholderPictures::parseTable(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), table, &errors);
    int written = placeholders::PlaceholderPictures::writeAll(entries, outDir, &errors);
    for (const auto& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
    std::printf("%d placeholder pictures written to %s\n", written, outDir.c_str());
    return errors.empty() ? 0 : 1;
}
