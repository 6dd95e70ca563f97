#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/SoftwareRenderer.h"
#include "scene/Label.h"
#include "ui_fixture.h"

namespace engine::uitest {
namespace {

class LabelTest : public UiTest {
protected:
    void TearDown() override {
        // The metric hook is static and may capture a test's locals by reference. A failed ASSERT
        // leaves the test before its own reset, so clearing the hook here keeps later labels from
        // calling into a dead stack frame.
        Label::resetMetrics();
        UiTest::TearDown();
    }
};

// Sizes are products of floats: compare them with float tolerance.
void expectSize(const Size& actual, const Size& expected) {
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// One row of the measuring table. "Tap" at 30 has three characters of 15 points on one line of 36,
// hence 45 x 36.
struct SizeCase {
    const char* text;
    float fontSize;
    Size expected;
};

TEST_F(LabelTest, ContentSizeFollowsLongestLineAndLineCount) {
    // Empty text has no line at all and measures 0 x 0, but an empty line between others counts:
    // the last row has three lines of 12, with "bb" giving the width of 10.
    const std::vector<SizeCase> cases = {
        {"Tap", 30, Size(45, 36)},
        {"", 30, Size(0, 0)},
        // Code points, not bytes: "é" is two bytes.
        {"caf\xC3\xA9", 20, Size(40, 24)},
        // Leading blanks count; the longest line sets the width.
        {"I can see better now\n         Thank you", 30, Size(20 * 15, 72)},
        {"a\n\nbb", 10, Size(10, 36)},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithSystemFont(c.text, "Arial Rounded MT Bold", c.fontSize);
        ASSERT_NE(label, nullptr);
        // A failure is reported from inside expectSize, so the trace is what names the row.
        SCOPED_TRACE(c.text);
        expectSize(label->getContentSize(), c.expected);
    }
}

TEST_F(LabelTest, NonZeroDimensionsReplaceTheMeasuredSize) {
    Label* boxed = Label::createWithSystemFont("Hello", "FONTH_.ttf", 33, Size(350, 300));
    expectSize(boxed->getContentSize(), Size(350, 300));
    boxed->setString("A much longer text than before");
    expectSize(boxed->getContentSize(), Size(350, 300));

    // Only the non-zero side is fixed.
    Label* wide = Label::createWithTTF("Hello", "FONTH_.ttf", 20, Size(300, 0));
    // The width comes from the box, the height is still measured: one line of 1.2 x 20.
    expectSize(wide->getContentSize(), Size(300, 24));
    wide->setDimensions(0, 0);
    // Zero on both sides hands the size back to measuring: five characters of 10 points.
    expectSize(wide->getContentSize(), Size(50, 24));
}

TEST_F(LabelTest, SizeIsRecomputedAfterTextOrFontSizeChanges) {
    // A TrueType label answers the system-font size queries with its one font size.
    Label* label = Label::createWithTTF("story", "FONTH_.ttf", 30, Size::ZERO, TextHAlignment::LEFT,
                                        TextVAlignment::TOP);
    EXPECT_TRUE(label->isTTF());
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 30);
    expectSize(label->getContentSize(), Size(75, 36));

    label->setString("story\nlonger line");
    // "longer line" has 11 characters, so 11 x 15 = 165, over two lines of 36.
    expectSize(label->getContentSize(), Size(165, 72));
    label->setSystemFontSize(20);
    // The system-font setter writes through to the TrueType configuration, and the check after
    // setTTFConfig shows the way back.
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 20);
    expectSize(label->getContentSize(), Size(110, 48));
    label->setTTFConfig(TTFConfig("FONTH_.ttf", 10));
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 10);
    expectSize(label->getContentSize(), Size(55, 24));
}

TEST_F(LabelTest, MetricHookDrivesLayoutUntilReset) {
    std::vector<std::pair<std::string, float>> asked;
    Label::setMetricsForTesting([&](const std::string& text, float size) {
        asked.emplace_back(text, size);
        // The width grows with the font size, 1000 points at size 30, while the height stays 36,
        // so a result of the hook cannot be mistaken for the built-in rule.
        return Size(1000 * size / 30, 36);
    });
    Label* label = Label::createWithTTF("Once upon a time", "FONTH_.ttf", 30);
    expectSize(label->getContentSize(), Size(1000, 36));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), std::make_pair(std::string("Once upon a time"), 30.0f));

    // Fitting the text to 750 points as the story popup does: 22.5 truncated to 22.
    int n = static_cast<int>(750 / label->getContentSize().width * label->getSystemFontSize());
    // 750 / 1000 x 30 = 22.5. Truncating keeps the text inside: size 22 gives 733.3 points, 23
    // would give 766.7.
    EXPECT_EQ(n, 22);
    label->setSystemFontSize(static_cast<float>(n));
    EXPECT_FLOAT_EQ(label->getContentSize().width, 1000.0f * 22 / 30);

    Label::resetMetrics();
    label->setString("Once");
    // The built-in rule again at the size kept from before: four characters of 11 points, one line
    // of 1.2 x 22.
    expectSize(label->getContentSize(), Size(44, 26.4f));
}

TEST_F(LabelTest, MissingFontIsNotAnError) {
    Label* label = Label::createWithTTF("Hi", "fonts/no such font.ttf", 24);
    ASSERT_NE(label, nullptr);
    expectSize(label->getContentSize(), Size(24, 28.8f));
}

TEST_F(LabelTest, DrawsOneBoxPerWordInTheTintedTextColour) {
    // "  ab cd" at size 20: 10 points per character, one 24-point line; the leading blanks and
    // the gap stay empty.
    Label* label = Label::createWithSystemFont("  ab cd", "arial.ttf", 20);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(100, 100);
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->setColor(Color3B(0, 0, 255));

    SoftwareRenderer renderer(300, 200);
    renderer.renderScene(label, Color4B(0, 0, 0, 255));
    // From x = 100 the blanks run to 120, "ab" to 140, the gap to 150 and "cd" to 170. The line
    // covers y 100 to 124, with its middle at 112.
    const int midY = 112;
    EXPECT_EQ(renderer.pixelAt(105, midY), Color4B(0, 0, 0, 255)) << "leading blank";
    Color4B word = renderer.pixelAt(125, midY);
    // The tint multiplies the white text, so red and green drop to 0 and blue is left.
    EXPECT_EQ(word.r, 0);
    EXPECT_EQ(word.g, 0);
    EXPECT_GT(word.b, 100) << "blue-tinted white text";
    EXPECT_EQ(renderer.pixelAt(145, midY), Color4B(0, 0, 0, 255)) << "gap between words";
    EXPECT_GT(renderer.pixelAt(165, midY).b, 100);
    EXPECT_EQ(renderer.pixelAt(175, midY), Color4B(0, 0, 0, 255)) << "past the end";

    // A hidden label draws nothing.
    label->setVisible(false);
    renderer.renderScene(label, Color4B(0, 0, 0, 255));
    // The word was drawn at this pixel before, so black also needs renderScene to start from the
    // background colour again.
    EXPECT_EQ(renderer.pixelAt(125, midY), Color4B(0, 0, 0, 255));
}

TEST_F(LabelTest, AlignmentPlacesLinesInsideTheBox) {
    Label* label = Label::createWithSystemFont("ab", "arial.ttf", 20, Size(100, 100), TextHAlignment::RIGHT,
                                               TextVAlignment::BOTTOM);
    label->setAnchorPoint(Vec2::ZERO);
    SoftwareRenderer renderer(120, 120);
    renderer.renderScene(label, Color4B(0, 0, 0, 255));
    // The text measures 20 x 24, so at the bottom right it covers x 80 to 100 and y 0 to 24. At
    // the top left, after the switch below, it covers x 0 to 20 and y 76 to 100.
    EXPECT_GT(renderer.pixelAt(95, 12).r, 100) << "bottom right";
    EXPECT_EQ(renderer.pixelAt(5, 88), Color4B(0, 0, 0, 255)) << "top left stays empty";

    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    renderer.renderScene(label, Color4B(0, 0, 0, 255));
    EXPECT_GT(renderer.pixelAt(5, 88).r, 100);
    EXPECT_EQ(renderer.pixelAt(95, 12), Color4B(0, 0, 0, 255));
}

}  // namespace
}  // namespace engine::uitest
