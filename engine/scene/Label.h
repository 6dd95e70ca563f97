#pragma once
#include <functional>
#include <string>
#include <vector>

#include "scene/Node.h"

namespace engine {

/// How the lines of a label sit across its box.
enum class TextHAlignment { LEFT, CENTER, RIGHT };
/// How the block of lines sits up and down its box.
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// The font file and size of a TrueType label.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
    TTFConfig() = default;
    TTFConfig(std::string file, float size) : fontFilePath(std::move(file)), fontSize(size) {}
};

/// A text label. There is no font rasteriser: the size of the text comes from a metric function
/// (by default 0.5 x size per character and 1.2 x size per line), so layouts are the same on every
/// machine, and the text is drawn as one box per word.
class Label : public Node {
public:
    /// The size of a text at a font size; lines are split on "\n".
    using Metrics = std::function<Size(const std::string& text, float fontSize)>;

    /// A label drawn with a TrueType font file; a missing file is not an error.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    /// A label drawn with a system font name.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    /// An empty system-font label.
    static Label* create();

    /// An empty label anchored at its centre.
    Label();
    /// Set-up used by the factories.
    bool init(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign, bool ttf);
    bool init() override;

    /// Replaces the text and recomputes the content size.
    void setString(const std::string& text);
    /// The text shown.
    const std::string& getString() const { return text_; }
    /// The number of lines of the text (at least one).
    int getStringNumLines() const;

    /// The one font size of the label (TrueType or system font); recomputes the content size.
    void setSystemFontSize(float size);
    /// The font size, whichever kind of font the label uses.
    float getSystemFontSize() const { return fontSize_; }
    /// Switches to a system font by name.
    void setSystemFontName(const std::string& name);
    /// The system font name (empty for a TrueType label).
    const std::string& getSystemFontName() const { return ttf_ ? emptyName() : font_; }
    /// Switches to a TrueType font file and size; recomputes the content size.
    bool setTTFConfig(const TTFConfig& config);
    /// The TrueType file and the font size.
    TTFConfig getTTFConfig() const { return TTFConfig(ttf_ ? font_ : std::string(), fontSize_); }
    /// Whether the label uses a TrueType font file.
    bool isTTF() const { return ttf_; }

    /// A fixed box for the text; a non-zero width or height replaces the measured one.
    void setDimensions(float width, float height);
    /// The fixed box (zero where the text's own size is used).
    Size getDimensions() const { return dimensions_; }
    /// Horizontal alignment of the lines.
    void setAlignment(TextHAlignment hAlign);
    /// Both alignments.
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    /// Horizontal alignment only.
    void setHorizontalAlignment(TextHAlignment hAlign) { hAlign_ = hAlign; }
    /// Vertical alignment only.
    void setVerticalAlignment(TextVAlignment vAlign) { vAlign_ = vAlign; }
    /// The horizontal alignment.
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    /// The vertical alignment.
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    /// The colour of the text itself; the node colour (setColor) tints it further.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    /// The text colour.
    const Color4B& getTextColor() const { return textColor_; }
    /// An outline around the text; a width of 0 or less keeps the outline but draws none.
    void enableOutline(const Color4B& color, int width = -1);
    /// Drops the outline.
    void disableEffect();
    /// Whether an outline was asked for.
    bool isOutlineEnabled() const { return outline_; }
    /// The outline colour.
    const Color4B& getOutlineColor() const { return outlineColor_; }
    /// The outline width as given.
    int getOutlineSize() const { return outlineWidth_; }

    /// Replaces the text metric of every label (tests); a label uses it at its next layout.
    static void setMetricsForTesting(Metrics metrics);
    /// Back to the default metric.
    static void resetMetrics();
    /// The default metric: 0.5 x size per code point of the longest line, 1.2 x size per line.
    static Size defaultMetrics(const std::string& text, float fontSize);
    /// The metric in use.
    static Size measure(const std::string& text, float fontSize);

    /// Draws one box per word of each line.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    static const std::string& emptyName();
    /// Content size from the text, size and dimensions.
    void updateContent();

    std::string text_;
    std::string font_;
    bool ttf_ = false;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    bool outline_ = false;
    Color4B outlineColor_ = Color4B::BLACK;
    int outlineWidth_ = -1;
};

}  // namespace engine
