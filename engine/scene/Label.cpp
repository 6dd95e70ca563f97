/*
 * Lays out and draws text without glyphs. Setters that can alter the measured size end in
 * updateContent(), which asks measure() for the text's extent and stores it, or the fixed
 * dimensions, as the content size. Alignment, colours and outline leave that size alone and are
 * read when draw() runs. draw() measures again and places the block inside the content box, then
 * emits one filled rectangle per word. All labels share one replaceable metric, so layout and
 * drawing agree only while that metric stays the same.
 */
#include "scene/Label.h"

#include <algorithm>

#include "base/Utf8.h"
#include "render/Renderer.h"

namespace engine {

namespace {

// The slot starts as an empty std::function, which measure() takes to mean the default metric.
// Being a local static, it is built on first use, whatever the order in which other statics are
// set up.
Label::Metrics& metricsSlot() {
    static Label::Metrics metrics;
    return metrics;
}

// Yields at least one line, so callers may divide by the count: "" gives one empty line, and "a\n"
// gives "a" and "". This matches the newline count plus one in getStringNumLines().
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Multiplies two channels where 255 stands for 1, rounding down: 255 with 170 gives 170, 128 with
// 128 gives 64. Both inputs must be at most 255 for the result to fit a byte.
std::uint8_t mul8(unsigned a, unsigned b) { return static_cast<std::uint8_t>(a * b / 255); }

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAutoreleased<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign, true);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createAutoreleased<Label>(text, fontName, fontSize, dimensions, hAlign, vAlign, false);
}

Label* Label::create() { return createAutoreleased<Label>(); }

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Label::init() {
    updateContent();
    return true;
}

// Fields are assigned directly instead of through the setters, so the text is measured once, after
// all of them are in place.
bool Label::init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign, bool ttf) {
    text_ = text;
    font_ = font;
    ttf_ = ttf;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    updateContent();
    return true;
}

const std::string& Label::emptyName() {
    static const std::string empty;
    return empty;
}

void Label::setString(const std::string& text) {
    // Equal text skips the measuring too, so setting the same string again does not pick up a
    // metric replaced in the meantime.
    if (text == text_) return;
    text_ = text;
    updateContent();
}

int Label::getStringNumLines() const { return static_cast<int>(std::count(text_.begin(), text_.end(), '\n')) + 1; }

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    updateContent();
}

// No new measurement is needed, because the metric receives only the text and the font size, not
// the font name.
void Label::setSystemFontName(const std::string& name) {
    font_ = name;
    ttf_ = false;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    font_ = config.fontFilePath;
    ttf_ = true;
    fontSize_ = config.fontSize;
    updateContent();
    return true;
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlign) { hAlign_ = hAlign; }

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    hAlign_ = hAlign;
    vAlign_ = vAlign;
}

void Label::enableOutline(const Color4B& color, int width) {
    outline_ = true;
    outlineColor_ = color;
    outlineWidth_ = width;
}

void Label::disableEffect() { outline_ = false; }

void Label::setMetricsForTesting(Metrics metrics) { metricsSlot() = std::move(metrics); }

void Label::resetMetrics() { metricsSlot() = nullptr; }

Size Label::defaultMetrics(const std::string& text, float fontSize) {
    // Without this check, empty text would still get the height of one line, since splitLines()
    // returns one empty line for it.
    if (text.empty()) return Size::ZERO;
    std::size_t longest = 0;
    auto lines = splitLines(text);
    for (const auto& line : lines) longest = std::max(longest, utf8Length(line));
    // For "ab\ncde" at size 20 the longest line has 3 code points, giving a width of 0.5 x 20 x 3
    // = 30 and a height of 1.2 x 20 x 2 = 48.
    return Size(0.5f * fontSize * static_cast<float>(longest), 1.2f * fontSize * static_cast<float>(lines.size()));
}

Size Label::measure(const std::string& text, float fontSize) {
    const Metrics& metrics = metricsSlot();
    return metrics ? metrics(text, fontSize) : defaultMetrics(text, fontSize);
}

void Label::updateContent() {
    Size size = measure(text_, fontSize_);
    // Each axis is replaced on its own, so a label may have a fixed width and a measured height.
    // The text is not wrapped to that width; lines break only at "\n".
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (text_.empty()) return;
    const Size box = getContentSize();
    const auto lines = splitLines(text_);
    const Size block = measure(text_, fontSize_);
    const float lineHeight = block.height / static_cast<float>(lines.size());

    // y grows upwards, so `top` is the upper edge of the next line. With a box 100 high and a
    // block 48 high, it starts at 100 for TOP, 74 for CENTER (26 free on both sides) and 48 for
    // BOTTOM.
    float top = box.height;
    if (vAlign_ == TextVAlignment::CENTER) top = (box.height + block.height) / 2;
    if (vAlign_ == TextVAlignment::BOTTOM) top = block.height;

    // Glyph-less text: one box per word, in the text colour at two thirds of its alpha so that
    // what lies under a label stays visible.
    const Color3B tint = getColor();
    const Color4B fill(mul8(textColor_.r, tint.r), mul8(textColor_.g, tint.g), mul8(textColor_.b, tint.b),
                       mul8(mul8(textColor_.a, getOpacity()), 170));
    const Color4B edge(outlineColor_.r, outlineColor_.g, outlineColor_.b, mul8(outlineColor_.a, getOpacity()));
    const bool drawOutline = outline_ && outlineWidth_ > 0;
    const float pad = static_cast<float>(outlineWidth_);

    for (const auto& line : lines) {
        const std::size_t count = utf8Length(line);
        const float width = count ? measure(line, fontSize_).width : 0;
        float x0 = 0;
        if (hAlign_ == TextHAlignment::CENTER) x0 = (box.width - width) / 2;
        if (hAlign_ == TextHAlignment::RIGHT) x0 = box.width - width;
        // Every code point gets an equal share of the line's measured width, whatever metric is in
        // use.
        const float advance = count ? width / static_cast<float>(count) : 0;
        // The word box fills the middle 80% of the line: with a line height of 24 it is 19.2 high,
        // with 2.4 free above and below.
        const float y = top - 0.9f * lineHeight;
        const float h = 0.8f * lineHeight;

        std::size_t index = 0, runStart = 0;
        bool inRun = false;
        // Draws the run from `runStart` up to but not including `end`. At an advance of 10, "hi
        // you" gives boxes at 0 to 20 and 30 to 60. The outline rectangle goes first so that the
        // word covers its middle.
        auto flush = [&](std::size_t end) {
            Rect word(x0 + advance * static_cast<float>(runStart), y, advance * static_cast<float>(end - runStart), h);
            if (drawOutline)
                renderer.fillRect(Rect(word.origin.x - pad, word.origin.y - pad, word.size.width + 2 * pad,
                                       word.size.height + 2 * pad),
                                  nodeToWorld, edge, BlendFunc::ALPHA_PREMULTIPLIED);
            renderer.fillRect(word, nodeToWorld, fill, BlendFunc::ALPHA_PREMULTIPLIED);
        };
        // `i` steps through bytes while `index` counts code points; positions must use `index`, or
        // multi-byte characters would push later words to the right.
        for (std::size_t i = 0; i < line.size(); i = utf8Next(line, i)) {
            const bool blank = line[i] == ' ' || line[i] == '\t' || line[i] == '\r';
            if (!blank && !inRun) {
                inRun = true;
                runStart = index;
            } else if (blank && inRun) {
                inRun = false;
                flush(index);
            }
            ++index;
        }
        // A word that reaches the end of the line has no blank after it to trigger the flush.
        if (inRun) flush(index);
        top -= lineHeight;
    }
}

}  // namespace engine
