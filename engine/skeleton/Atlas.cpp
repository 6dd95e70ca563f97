/*
 * Parses the line-based text of a texture atlas into pages and regions. AtlasReader walks the text
 * once: the first name line after a blank line opens a page, later name lines open regions, and
 * "key: value" lines fill whichever is open. The saw flags track which fields the open region has
 * received, and finishRegion checks them when that region ends. Errors travel as AtlasFailure
 * exceptions inside the file and become a null result with a message in Atlas::parse.
 */
#include "skeleton/Atlas.h"

#include <charconv>
#include <string_view>

namespace engine {

namespace {

// Not derived from std::exception, which is why parse catches it separately.
struct AtlasFailure {
    std::string message;
};

// Returns a view into the caller's characters, which must outlive it. Stripping a trailing '\r'
// lets text with Windows line ends parse the same way.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// One "key: value" line, split; false for a line without a colon (a name line).
bool splitKey(std::string_view line, std::string_view& key, std::string_view& value) {
    // Only the first colon splits, so "xy: 10, 20" gives "xy" and "10, 20", and a value may itself
    // contain colons. A page or region name cannot, since it would be taken for a key.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    key = trim(line.substr(0, colon));
    value = trim(line.substr(colon + 1));
    return true;
}

class AtlasReader {
public:
    // Keeps a reference to the text, which must outlive the reader. The folder keeps its slash:
    // "ui/hero.atlas" gives "ui/", so a page "hero.png" gets the path "ui/hero.png".
    AtlasReader(const std::string& text, const std::string& name) : text_(text) {
        const auto slash = name.find_last_of('/');
        folder_ = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    }

    void read(std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions) {
        // Catches text of spaces and tabs only; text made of blank lines passes here and ends in
        // the "no regions" failure.
        if (trim(text_).empty()) throw AtlasFailure{"empty atlas"};
        bool expectPage = true;
        AtlasRegion* region = nullptr;
        std::size_t pos = 0;
        while (pos <= text_.size()) {
            std::size_t end = text_.find('\n', pos);
            if (end == std::string::npos) end = text_.size();
            // The view is made before substr so that the line points into text_ and not into a
            // temporary string.
            const std::string_view line = trim(std::string_view(text_).substr(pos, end - pos));
            pos = end + 1;
            ++lineNumber_;
            if (line.find('\0') != std::string_view::npos) fail("unexpected NUL byte");

            if (line.empty()) {
                // A blank line ends the page; the next name line starts another.
                finishRegion(region);
                expectPage = true;
                region = nullptr;
                continue;
            }
            std::string_view key, value;
            const bool isKey = splitKey(line, key, value);
            if (expectPage) {
                if (isKey) fail("expected a page file name, found '" + std::string(line) + "'");
                AtlasPage page;
                page.name = std::string(line);
                page.path = folder_ + page.name;
                pages.push_back(std::move(page));
                expectPage = false;
                region = nullptr;
                continue;
            }
            if (!isKey) {
                AtlasRegion next;
                next.name = std::string(line);
                next.page = int(pages.size()) - 1;
                // The previous region must be finished before push_back, which may move the
                // vector's elements and leave the pointer dangling, and before the flags are
                // reset, since they still describe it.
                finishRegion(region);
                regions.push_back(std::move(next));
                region = &regions.back();
                sawXY_ = sawSize_ = sawOrig_ = false;
                continue;
            }
            if (region)
                readRegionKey(*region, key, value);
            else
                readPageKey(pages.back(), key, value);
        }
        // Finishes the last region when the text has no final newline; otherwise the closing empty
        // line has done so already.
        finishRegion(region);
        if (regions.empty()) throw AtlasFailure{"no regions"};
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        // A region's missing fields are noticed only when it ends, so the number then names the
        // line that ended it.
        throw AtlasFailure{"line " + std::to_string(lineNumber_) + ": " + what};
    }

    // Comma-separated whole numbers, exactly `count` of them.
    void numbers(std::string_view value, int* out, std::size_t count) const {
        std::size_t found = 0;
        while (true) {
            const auto comma = value.find(',');
            const std::string_view part = trim(value.substr(0, comma));
            // Checked before the write below, so a list that is too long cannot run past the
            // caller's array.
            if (found == count) fail("too many numbers in '" + std::string(value) + "'");
            int n = 0;
            const char* first = part.data();
            const char* last = part.data() + part.size();
            // from_chars does not accept a leading plus sign, so it is skipped by hand.
            if (!part.empty() && *first == '+') ++first;
            auto [ptr, ec] = std::from_chars(first, last, n);
            // Requiring ptr to reach the end rejects "12px", and ec catches values too large for
            // int. An empty part, as in "1,,2", fails too.
            if (part.empty() || ec != std::errc() || ptr != last) fail("bad number '" + std::string(part) + "'");
            out[found++] = n;
            if (comma == std::string_view::npos) break;
            value.remove_prefix(comma + 1);
        }
        if (found != count) fail("expected " + std::to_string(count) + " numbers");
    }

    // Keys not listed here are ignored.
    void readPageKey(AtlasPage& page, std::string_view key, std::string_view value) {
        if (key == "size") {
            int size[2];
            numbers(value, size, 2);
            if (size[0] < 0 || size[1] < 0) fail("negative page size");
            page.width = size[0], page.height = size[1];
        } else if (key == "format") {
            page.format = std::string(value);
        } else if (key == "filter") {
            const auto comma = value.find(',');
            page.minFilter = std::string(trim(value.substr(0, comma)));
            // A single filter name serves for both directions, so "Linear" sets minFilter and
            // magFilter alike.
            page.magFilter = comma == std::string_view::npos ? page.minFilter : std::string(trim(value.substr(comma + 1)));
        } else if (key == "repeat") {
            page.repeat = std::string(value);
        } else if (key == "pma") {
            page.premultipliedAlpha = value == "true";
        }
    }

    void readRegionKey(AtlasRegion& region, std::string_view key, std::string_view value) {
        int v[4];
        // The words become 90 or 0; any other value must be one whole number and is stored as
        // written.
        if (key == "rotate") {
            if (value == "true")
                region.degrees = 90;
            else if (value == "false")
                region.degrees = 0;
            else {
                numbers(value, v, 1);
                region.degrees = v[0];
            }
        } else if (key == "xy") {
            numbers(value, v, 2);
            region.x = v[0], region.y = v[1];
            sawXY_ = true;
        } else if (key == "size") {
            numbers(value, v, 2);
            region.width = v[0], region.height = v[1];
            sawSize_ = true;
        } else if (key == "bounds") {
            numbers(value, v, 4);
            region.x = v[0], region.y = v[1], region.width = v[2], region.height = v[3];
            // "bounds" does the work of "xy" and "size" together, so it satisfies both checks in
            // finishRegion.
            sawXY_ = sawSize_ = true;
        } else if (key == "orig") {
            numbers(value, v, 2);
            region.originalWidth = v[0], region.originalHeight = v[1];
            sawOrig_ = true;
        } else if (key == "offset") {
            numbers(value, v, 2);
            region.offsetX = v[0], region.offsetY = v[1];
        } else if (key == "offsets") {
            numbers(value, v, 4);
            // Offset comes first and original size second: "2, 3, 40, 50" means margins 2 and 3 of
            // a 40 x 50 picture.
            region.offsetX = v[0], region.offsetY = v[1], region.originalWidth = v[2], region.originalHeight = v[3];
            sawOrig_ = true;
        } else if (key == "index") {
            numbers(value, v, 1);
            region.index = v[0];
        }
    }

    // A region must say where it is; the original size defaults to the packed one.
    void finishRegion(AtlasRegion* region) const {
        if (!region) return;
        if (!sawXY_ || !sawSize_) fail("region '" + region->name + "' has no position or size");
        if (region->x < 0 || region->y < 0 || region->width < 0 || region->height < 0)
            fail("region '" + region->name + "' has a negative position or size");
        if (!sawOrig_) region->originalWidth = region->width, region->originalHeight = region->height;
        if (region->originalWidth < 0 || region->originalHeight < 0)
            fail("region '" + region->name + "' has a negative original size");
    }

    const std::string& text_;
    std::string folder_;
    int lineNumber_ = 0;
    bool sawXY_ = false, sawSize_ = false, sawOrig_ = false;
};

}  // namespace

// The atlas is filled in place but returned only on success, so a failure never exposes a
// half-read one. The second catch turns library exceptions into the same kind of error.
std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& name, std::string& error) {
    error.clear();
    auto atlas = std::make_shared<Atlas>();
    atlas->name_ = name;
    try {
        AtlasReader(text, name).read(atlas->pages_, atlas->regions_);
    } catch (const AtlasFailure& failure) {
        error = name + ": " + failure.message;
        return nullptr;
    } catch (const std::exception& e) {
        error = name + ": " + e.what();
        return nullptr;
    }
    return atlas;
}

// The pointer refers into the atlas and lasts no longer than it does.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions_)
        if (region.name == name) return &region;
    return nullptr;
}

}  // namespace engine
