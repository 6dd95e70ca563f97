/*
 * Turns a text table of picture names and sizes into flat PNG files, each coloured from its own
 * name. parseTable yields entries, writeAll checks that each name stays under the output folder,
 * and writePng draws and saves one picture. No state is kept between calls, so the same name gives
 * the same colours in any run or table. A bad line or a failed picture adds an error text and the
 * work goes on with the next one.
 */
#include "placeholders/PlaceholderPictures.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "io/Image.h"
#include "io/Value.h"

namespace placeholders {

using engine::Image;
using engine::Value;

namespace fs = std::filesystem;

namespace {

// 32-bit FNV-1a, relying on unsigned wrap-around. The cast to unsigned char keeps names with bytes
// above 127 hashing alike whether char is signed or not. Any change here recolours the pictures.
std::uint32_t fnv1a(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Splits off the last blank-separated word of `text`.
std::string_view takeLastWord(std::string_view& text) {
    // Trimming first keeps trailing blanks from giving an empty word. From "big cat.png 64 32" the
    // first call returns "32" and leaves "big cat.png 64"; a lone word is returned whole and
    // leaves nothing.
    text = trim(text);
    std::size_t blank = text.find_last_of(" \t");
    std::string_view word = blank == std::string_view::npos ? text : text.substr(blank + 1);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(0, blank);
    return word;
}

bool safeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

}  // namespace

Color4B PlaceholderPictures::fillColor(const std::string& name) {
    // Hue from the hash, with saturation and brightness kept in a band that stays readable.
    std::uint32_t h = fnv1a(name);
    // Hue, saturation and brightness draw on the hash from different bit positions, so names with
    // close hues can still differ in the other two.
    float hue = static_cast<float>(h % 360u);
    float saturation = 0.45f + static_cast<float>((h >> 9) % 40u) / 100.0f;   // 0.45 .. 0.84
    float value = 0.65f + static_cast<float>((h >> 17) % 30u) / 100.0f;       // 0.65 .. 0.94
    // HSV to RGB: `c` is the spread between the strongest and weakest channel, `x` the middle one,
    // and `m`, added at the end, lifts all three to the brightness. Hue 90, saturation 0.5 and
    // value 0.8 give c 0.4, x 0.2 and m 0.4, so case 1 yields 153, 204, 102.
    float c = value * saturation;
    float hp = hue / 60.0f;
    float x = c * (1.0f - std::abs(std::fmod(hp, 2.0f) - 1.0f));
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hp)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    float m = value - c;
    auto byte = [m](float v) { return static_cast<std::uint8_t>((v + m) * 255.0f + 0.5f); };
    return {byte(r), byte(g), byte(b), 255};
}

Color4B PlaceholderPictures::borderColor(const std::string& name) {
    Color4B fill = fillColor(name);
    // The product is worked out in int, so it cannot overflow the byte; the division rounds down,
    // 204 becoming 112.
    auto darker = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 55 / 100); };
    return {darker(fill.r), darker(fill.g), darker(fill.b), 255};
}

bool PlaceholderPictures::writePng(const std::string& path, int width, int height, const std::string& name,
                                   std::string* error) {
    Image image;
    bool ok = image.initWithColor(width, height, fillColor(name));
    if (ok) {
        Color4B border = borderColor(name);
        // A picture of 4 pixels or fewer in either direction is all border.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2) image.setPixel(x, y, border);
        std::error_code ec;
        fs::path parent = fs::path(path).parent_path();
        // A bare file name has an empty parent, and then there is no folder to create.
        if (!parent.empty()) fs::create_directories(parent, ec);
        // Several tables may name one picture: each writer uses a temporary file of its own and
        // renames it, so concurrent build steps never leave a half-written picture.
        std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
        ok = image.saveToFile(temp, true);
        if (ok) fs::rename(temp, path, ec);
        if (!ok || ec) {
            // This call overwrites `ec`, so the failure has to be carried on in `ok`.
            fs::remove(temp, ec);
            ok = false;
        }
        if (!ok && error) *error = path + ": cannot write the picture";
    } else if (error) {
        *error = path + ": bad size " + std::to_string(width) + " x " + std::to_string(height);
    }
    return ok;
}

std::vector<PlaceholderPictures::Entry> PlaceholderPictures::parseTable(std::string_view text,
                                                                        const std::string& tableName,
                                                                        std::vector<std::string>* errors) {
    std::vector<Entry> entries;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no line end left, the rest becomes empty and stops the loop; a final line end
        // therefore adds no extra line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;

        std::string_view rest = line;
        // The height is taken first because words come off the end; what remains is the name,
        // inner blanks included. For "cat.png 64" the width text is "cat.png" and the name is
        // empty, so the line is rejected.
        std::string_view heightText = takeLastWord(rest);
        std::string_view widthText = takeLastWord(rest);
        std::string_view name = trim(rest);
        std::int64_t w = 0, h = 0;
        bool ok = !name.empty() && Value::parseInteger(widthText, w) && Value::parseInteger(heightText, h);
        // The range is tested on the 64-bit values, before the casts to int below could cut a huge
        // number down to a valid-looking one.
        if (!ok || w < 1 || h < 1 || w > Image::kMaxDimension || h > Image::kMaxDimension) {
            if (errors)
                errors->push_back(tableName + ":" + std::to_string(lineNumber) +
                                  ": expected NAME WIDTH HEIGHT with sizes from 1 to " +
                                  std::to_string(Image::kMaxDimension) + ", got '" + std::string(line) + "'");
            continue;
        }
        entries.push_back({std::string(name), static_cast<int>(w), static_cast<int>(h)});
    }
    return entries;
}

int PlaceholderPictures::writeAll(const std::vector<Entry>& entries, const std::string& outDir,
                                  std::vector<std::string>* errors) {
    int written = 0;
    for (const auto& entry : entries) {
        // parseTable lets any name through, and writePng uses its path as given, so this is the
        // check that keeps pictures inside `outDir`.
        if (!safeRelativeName(entry.name)) {
            if (errors) errors->push_back(entry.name + ": a picture name must stay inside the output folder");
            continue;
        }
        std::string error;
        // The colour comes from the table's name and not the joined path, so it does not depend on
        // `outDir`. An entry listed twice is written and counted twice.
        if (writePng((fs::path(outDir) / entry.name).string(), entry.width, entry.height, entry.name, &error))
            ++written;
        else if (errors)
            errors->push_back(error);
    }
    return written;
}

}  // namespace placeholders
