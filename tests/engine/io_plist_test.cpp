/*
 * Feeds property-list text to PlistReader and checks the Value tree, the error text and the log
 * that come out. Bodies are wrapped by plist() and handed to readString from memory, while one
 * test goes through readFile with real files in a temporary folder. Tests on PlistTest start with
 * an emptied log capture, which is shared by the whole process. The conversions of Value and the
 * base64 decoder are tested directly, without that fixture.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "io/FileUtils.h"
#include "io/PlistReader.h"

namespace fs = std::filesystem;
using engine::PlistReader;
using engine::Value;

namespace {

// An XML declaration is legal only at the very start of a document, so this text has to come
// before everything else, line breaks included.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The body goes in verbatim, without escaping or checks, so a test can pass broken markup and
// still have a correct header and root around it.
std::string plist(const std::string& body) { return std::string(kHeader) + "<plist version=\"1.0\">" + body + "</plist>"; }

// Opens all the arrays before closing them, so depth 2 gives <array><array></array></array> with
// an empty innermost array. The plist element around them does not count towards the reader's
// depth limit, as the limit tests below show.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return plist(text);
}

class PlistTest : public ::testing::Test {
protected:
    // Without this, a message logged by an earlier test in the same process could satisfy a check
    // in a later one.
    void SetUp() override { engine::LogCapture::instance().clear(); }
};

TEST_F(PlistTest, ReadsEveryValueTypeInFileOrder) {
    // The text starts with a line break and is indented throughout, so it also shows that blanks
    // between elements are not taken for stray text.
    std::string text = plist(R"(
<dict>
  <key>Play</key>
  <array><string>Jouer</string><string>Play</string></array>
  <key>maxParticles</key><real>120</real>
  <key>emitterType</key><integer>0</integer>
  <key>negative</key><integer>-42</integer>
  <key>flag</key><true/>
  <key>off</key><false/>
  <key>when</key><date>2014-03-01T10:00:00Z</date>
  <key>blob</key><data>
     SGVs
     bG8=
  </data>
  <key>text &amp; more</key><string> a &lt;b&gt; &#233; </string>
  <key>empty</key><string></string>
  <key>inner</key><dict><key>x</key><real>-1.5e2</real></dict>
</dict>)");
    std::string error;
    auto value = PlistReader::readString(text, "sample.plist", &error);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(value) << error;
    ASSERT_TRUE(value->isDict());

    std::vector<std::string> keys;
    // The dictionary iterates as a sequence of pairs in file order. A sorted container would put
    // "blob" ahead of "maxParticles" and fail the comparison below.
    for (const auto& [key, v] : value->asDict()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Play", "maxParticles", "emitterType", "negative", "flag", "off", "when",
                                              "blob", "text & more", "empty", "inner"}));

    const Value& v = *value;
    EXPECT_EQ(v["Play"].size(), 2u);
    EXPECT_EQ(v["Play"][1].asString(), "Play");
    // The element name decides the type, not the digits: <real>120</real> stays a double although
    // it is whole, and asInt converts it on reading.
    EXPECT_TRUE(v["maxParticles"].isDouble());
    EXPECT_EQ(v["maxParticles"].asInt(), 120);
    EXPECT_TRUE(v["emitterType"].isInteger());
    EXPECT_EQ(v["negative"].asInt(), -42);
    EXPECT_TRUE(v["flag"].asBool());
    EXPECT_FALSE(v["off"].asBool());
    EXPECT_TRUE(v["when"].isDate());
    EXPECT_EQ(v["when"].asString(), "2014-03-01T10:00:00Z");
    // The base64 text is spread over two indented lines. Blanks are skipped, "SGVs" gives "Hel"
    // and "bG8=" gives "lo".
    EXPECT_EQ(v["blob"].asData(), (Value::DataType{'H', 'e', 'l', 'l', 'o'}));
    // The entities are resolved too: &#233; is the code point U+00E9, which is the two bytes C3 A9
    // in UTF-8.
    EXPECT_EQ(v["text & more"].asString(), " a <b> \xC3\xA9 ");  // blanks inside a string are kept
    EXPECT_TRUE(v["empty"].isString());
    EXPECT_EQ(v["empty"].asString(), "");
    EXPECT_FLOAT_EQ(v["inner"]["x"].asFloat(), -150.0f);
}

TEST_F(PlistTest, AbsentKeysAndIndexesReadAsNull) {
    // The file name and the error pointer may be left out when a test needs only the value.
    auto value = PlistReader::readString(plist("<dict><key>a</key><array><integer>1</integer></array></dict>"));
    ASSERT_TRUE(value);
    EXPECT_TRUE((*value)["missing"].isNull());
    // A lookup on a null value gives null again, for keys and indexes alike, so a long path can be
    // read without testing each step.
    EXPECT_TRUE((*value)["missing"]["deeper"][3].isNull());
    EXPECT_TRUE((*value)["a"][5].isNull());
    EXPECT_EQ((*value)["missing"].asString(), "");
    EXPECT_EQ((*value)["missing"].asInt(), 0);
    // Asking an array for a key is answered with false rather than treated as an error.
    EXPECT_FALSE((*value)["a"].contains("x"));
}

// The entry keeps the position of its first appearance and takes the value of its last: a=1, b=2,
// a="again" reads as a="again", b=2. The type may change with it, here from integer to string.
TEST_F(PlistTest, LaterDuplicateKeyReplacesEarlierInPlace) {
    auto value = PlistReader::readString(
        plist("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
              "<key>a</key><string>again</string></dict>"));
    ASSERT_TRUE(value);
    ASSERT_EQ(value->size(), 2u);
    EXPECT_EQ(value->asDict()[0].first, "a");
    EXPECT_EQ((*value)["a"].asString(), "again");
}

TEST_F(PlistTest, TextTableBecomesDictionaryOfStringLists) {
    auto value = PlistReader::readString(
        plist("<dict><key>Play</key><array><string>Jouer</string><string>Play</string></array>"
              "<key>Single</key><string>one</string><key>Mixed</key><array><integer>3</integer><true/></array></dict>"));
    ASSERT_TRUE(value);
    // Each entry becomes a list of texts: an array gives one text per element, and a lone value
    // such as "one" gives a list of one. Elements that are not strings are converted, so 3 and
    // true become "3" and "true".
    auto table = value->toStringTable();
    EXPECT_EQ(table["Play"], (std::vector<std::string>{"Jouer", "Play"}));
    EXPECT_EQ(table["Single"], (std::vector<std::string>{"one"}));
    EXPECT_EQ(table["Mixed"], (std::vector<std::string>{"3", "true"}));
    // A value that is not a dictionary gives an empty table.
    EXPECT_TRUE(Value(5).toStringTable().empty());
}

TEST(PlistValueTest, ConversionsBehaveLikeAPlistConsumer) {
    // One value with the result expected from each of the four conversions.
    struct Case {
        Value value;
        bool asBool;
        int asInt;
        double asDouble;
        std::string asString;
    };
    // Text counts as a number only if all of it parses once outer blanks are dropped: " 3.75 "
    // gives 3.75, but "+-1" gives 0. "YES" and "true" are true although their number is 0.
    // Fractions are cut towards zero, so -2.9 gives -2, and values past the int range stop at its
    // end, so 1e300 gives 2147483647. NaN is false and reads as 0, but stays NaN as a double.
    const std::vector<Case> cases = {
        {Value("12"), true, 12, 12.0, "12"},
        {Value(" 3.75 "), true, 3, 3.75, " 3.75 "},
        {Value("-2e3"), true, -2000, -2000.0, "-2e3"},
        {Value("abc"), false, 0, 0.0, "abc"},
        {Value("YES"), true, 0, 0.0, "YES"},
        {Value("true"), true, 0, 0.0, "true"},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("+-1"), false, 0, 0.0, "+-1"},
        {Value(""), false, 0, 0.0, ""},
        {Value(7), true, 7, 7.0, "7"},
        {Value(0.1), true, 0, 0.1, "0.1"},
        {Value(-2.9), true, -2, -2.9, "-2.9"},
        {Value(1e300), true, 2147483647, 1e300, "1e+300"},
        {Value(std::nan("")), false, 0, std::nan(""), "nan"},
        {Value(true), true, 1, 1.0, "true"},
        {Value(std::int64_t{1} << 40), true, 2147483647, 1099511627776.0, "1099511627776"},
        {Value(), false, 0, 0.0, ""},
        {Value::array(), false, 0, 0.0, ""},
    };
    for (const auto& c : cases) {
        // Names the type and the text in a failure message, as the loop shares one set of checks
        // among all cases.
        SCOPED_TRACE(Value::typeName(c.value.type()) + std::string(" ") + c.asString);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // NaN is unequal to itself, so a plain comparison would fail even when the conversion is
        // right.
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
        else
            EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
    // A float comes back exactly, hence the equality check without a tolerance.
    EXPECT_EQ(Value(0.1f).asFloat(), 0.1f);
    // The same 2^40 that asInt stops at 2147483647 is returned whole by the 64-bit read.
    EXPECT_EQ(Value(std::int64_t{1} << 40).asInt64(), std::int64_t{1} << 40);
}

TEST_F(PlistTest, NumbersPastTheirRangeStayNumbers) {
    auto value = PlistReader::readString(
        plist("<array><integer>99999999999999999999999</integer><integer>-9223372036854775808</integer>"
              "<real>1e999</real><real>-1e999</real><real>1e-999</real><integer>+5</integer></array>"));
    ASSERT_TRUE(value);
    const Value& v = *value;
    // An integer too long for 64 bits is kept as a double rather than rejected. Both integer reads
    // then stop at the top of their own range.
    EXPECT_TRUE(v[0].isDouble());
    EXPECT_EQ(v[0].asInt(), 2147483647);
    EXPECT_EQ(v[0].asInt64(), INT64_MAX);
    // The lowest 64-bit value still fits and must not fall into the overflow path.
    EXPECT_EQ(v[1].asInt64(), INT64_MIN);
    EXPECT_TRUE(std::isinf(v[2].asDouble()) && v[2].asDouble() > 0);
    EXPECT_EQ(v[2].asInt(), 2147483647);
    // 2147483648 does not fit an int, so the lowest int is written as a difference.
    EXPECT_EQ(v[3].asInt(), -2147483647 - 1);
    // A real too small for a double becomes 0 and is not an error.
    EXPECT_EQ(v[4].asDouble(), 0.0);
    EXPECT_EQ(v[5].asInt(), 5);
}

TEST_F(PlistTest, MalformedInputIsRejectedWithAnErrorNamingTheFile) {
    struct Case {
        const char* label;
        std::string text;
        const char* expected;  // a fragment of the error
    };
    // The two substr cuts depend on the length of kHeader, which is 142 bytes. The cut at 150
    // falls inside the opening plist tag, and the cut at 200 drops only the '>' of </integer>.
    // Changing the header moves both cuts.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"blank", "  \n\t ", "empty"},
        {"binary plist", std::string("bplist00\xd1\x01\x02", 11), "not well-formed XML"},
        {"truncated", plist("<dict><key>a</key><string>abc").substr(0, 150), "not well-formed XML"},
        {"cut mid tag", plist("<dict><key>a</key><integer>1</integer></dict>").substr(0, 200), "not well-formed XML"},
        {"mismatched tags", plist("<dict><key>a</key><string>x</integer></dict>"), "not well-formed XML"},
        {"not a plist", "<html><body>hi</body></html>", "not a property list"},
        {"bare dict root", "<dict><key>a</key><string>x</string></dict>", "not a property list"},
        {"two roots", plist("<dict/>") + "<plist><dict/></plist>", "more than one root"},
        {"plist without value", plist(""), "holds no value"},
        {"plist with two values", plist("<dict/><array/>"), "more than one value"},
        {"unknown element", plist("<dict><key>a</key><float>1</float></dict>"), "unknown element <float>"},
        {"odd dict", plist("<dict><key>a</key><string>x</string><key>b</key></dict>"), "ends after key 'b'"},
        {"key without value", plist("<dict><key>a</key><key>b</key><string>x</string></dict>"), "key 'a' has no value"},
        {"value without key", plist("<dict><string>x</string></dict>"), "expects <key>"},
        {"integer text", plist("<integer>abc</integer>"), "not a whole number"},
        {"integer fraction", plist("<integer>1.5</integer>"), "not a whole number"},
        {"empty integer", plist("<integer></integer>"), "not a whole number"},
        {"real text", plist("<real>1.2.3</real>"), "not a number"},
        {"element inside string", plist("<string>a<b/>c</string>"), "holds an element <b>"},
        {"element inside key", plist("<dict><key><string>k</string></key><true/></dict>"), "holds an element"},
        {"stray text in dict", plist("<dict>oops<key>a</key><true/></dict>"), "stray text 'oops'"},
        {"stray text in plist", plist("hello<dict/>"), "stray text"},
        {"true with content", plist("<true>yes</true>"), "must be empty"},
        {"bad base64", plist("<data>ab$d</data>"), "not valid base64"},
        {"base64 after padding", plist("<data>QQ==QQ==</data>"), "not valid base64"},
        {"too deep", nested(PlistReader::kMaxDepth + 1), "nested deeper than 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so the log check at the end cannot be met by the message of an
        // earlier case.
        engine::LogCapture::instance().clear();
        std::string error;
        auto value = PlistReader::readString(c.text, "bad/table.plist", &error);
        EXPECT_FALSE(value);
        // rfind with position 0 can match only at the start, so this demands that the error begins
        // with the file name.
        EXPECT_EQ(error.rfind("bad/table.plist: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_TRUE(engine::LogCapture::instance().contains(error)) << "the error is also logged";
    }
}

TEST_F(PlistTest, NestingUpToTheLimitIsAcceptedAndFarBeyondDoesNotCrash) {
    // Exactly the limit passes. The table above covers one level more, so the two tests together
    // fix the boundary.
    EXPECT_TRUE(PlistReader::readString(nested(PlistReader::kMaxDepth)));
    // A deep document must not exhaust the stack anywhere: parser, converter or destructor.
    EXPECT_FALSE(PlistReader::readString(nested(200000)));
}

TEST_F(PlistTest, CommentsAndProcessingInstructionsAreIgnored) {
    // A comment between a key and its value must not break the pairing of the two.
    auto value = PlistReader::readString(
        plist("<!-- top --><dict><!-- c --><key>a</key><!-- between --><integer>1</integer><?pi x?></dict>"));
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["a"].asInt(), 1);
    // Markup inside CDATA is plain text, and the ordinary text after it is joined on, giving one
    // string out of two XML text nodes.
    auto cdata = PlistReader::readString(plist("<string><![CDATA[<raw> & ]]>tail</string>"));
    ASSERT_TRUE(cdata);
    EXPECT_EQ(cdata->asString(), "<raw> & tail");
}

TEST_F(PlistTest, ReadFileGoesThroughTheAssetFoldersAndNamesMissingFiles) {
    std::string pattern = (fs::temp_directory_path() / "mc-plist-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the writable buffer of a non-const
    // string.
    fs::path dir = mkdtemp(pattern.data());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the reader opens it.
    std::ofstream(dir / "MultiLanguage.plist") << plist("<dict><key>Play</key><array><string>Jouer</string></array></dict>");
    std::ofstream(dir / "broken.plist") << plist("<dict><key>a</key>");
    auto* files = engine::FileUtils::getInstance();
    // The file helper is one instance for the whole process. It is reset before use and again at
    // the end, so the search path does not outlive the folder it names.
    files->reset();
    files->setSearchPaths({dir.string()});

    std::string error;
    auto table = PlistReader::readFile("MultiLanguage.plist", &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ((*table)["Play"][0].asString(), "Jouer");
    EXPECT_EQ(files->readCount("MultiLanguage.plist"), 1);

    EXPECT_FALSE(PlistReader::readFile("absent.plist", &error));
    EXPECT_NE(error.find("absent.plist"), std::string::npos) << error;
    // The error string is reused, and the name checked next cannot come from the previous failure,
    // which concerned absent.plist.
    EXPECT_FALSE(PlistReader::readFile("broken.plist", &error));
    EXPECT_NE(error.find("broken.plist"), std::string::npos) << error;

    files->reset();
    fs::remove_all(dir);
}

// Four characters carry three bytes, so "TWFu" fills a whole group, "TWE=" carries two bytes and
// "TQ" one, here without its padding. The same output vector serves all calls and holds just the
// latest result after each success.
TEST(PlistBase64Test, DecodesWithAndWithoutPadding) {
    Value::DataType out;
    ASSERT_TRUE(PlistReader::decodeBase64("TWFu", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "Man");
    ASSERT_TRUE(PlistReader::decodeBase64("TWE=", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "Ma");
    ASSERT_TRUE(PlistReader::decodeBase64("TQ", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "M");
    EXPECT_TRUE(PlistReader::decodeBase64("", out));
    EXPECT_TRUE(out.empty());
    // A single character carries 6 bits, which is less than one byte.
    EXPECT_FALSE(PlistReader::decodeBase64("T", out));
    EXPECT_FALSE(PlistReader::decodeBase64("TQ===", out));
}

}  // namespace
