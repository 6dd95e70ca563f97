/*
 * Checks how skeleton JSON and atlas text become SkeletonData and Atlas objects, and that bad
 * input gives a null result with an error that starts with the file's name. Inline text goes
 * straight to the two parsers; loadSkeletonData() adds file access, either from the fixture folder
 * or through an injected reader, and turns failures into assertion reports in the log. The log,
 * the file utilities and the reader are shared by the whole process, so SkeletonLoaderTest resets
 * them around its tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/Log.h"
#include "io/FileUtils.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonLoader.h"

using namespace engine;
using namespace std::string_literals;

namespace {

// The folder comes from a macro that the build has to define; the slash at the end lets tests
// append a file name directly.
const std::string kFixtures = std::string(MOONCLINIC_FIXTURES) + "/skeleton/";

// Parses without an atlas, so attachments have no regions to link to. `errorOut` is overwritten on
// success as well, so a text left from an earlier call does not linger.
std::shared_ptr<const SkeletonData> parseJson(const std::string& json, std::string* errorOut = nullptr) {
    std::string error;
    auto data = SkeletonData::parse(json, nullptr, "inline.json", error);
    if (errorOut) *errorOut = error;
    return data;
}

// Every assertion report recorded since the log was last cleared.
std::vector<std::string> assertions() {
    // Keeps the order of the log, so a test can compare the whole list and also notice an extra
    // report.
    std::vector<std::string> texts;
    for (const LogLine& line : LogCapture::instance().lines())
        if (line.kind == LogLine::Kind::Assertion) texts.push_back(line.text);
    return texts;
}

class SkeletonLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogCapture::instance().clear();
        FileUtils::getInstance()->reset();
    }
    void TearDown() override {
        // An empty function removes the injected reader, which captures a test's locals by
        // reference and must not be called after that test.
        setSkeletonFileReader({});
        FileUtils::getInstance()->reset();
    }
};

}  // namespace

TEST(SkeletonDataTest, AnimationsKeepFileOrderAndDurations) {
    auto data = loadSkeletonData(kFixtures + "hero.json", kFixtures + "hero.atlas");
    ASSERT_TRUE(data);
    // File order, not alphabetical; durations are the last key time over every timeline.
    const std::vector<std::pair<std::string, float>> expected = {
        {"Walk", 1.5f}, {"Idle", 2.0f}, {"tap_Happy", 0.75f}, {"Empty", 0.0f}};
    // Stops the test on a mismatch, because the loop below indexes the list by the expected size.
    ASSERT_EQ(data->animations().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(data->animations()[i].name(), expected[i].first);
        EXPECT_FLOAT_EQ(data->animations()[i].duration(), expected[i].second) << expected[i].first;
    }
    ASSERT_TRUE(data->findAnimation("Idle"));
    EXPECT_FLOAT_EQ(data->findAnimation("Idle")->duration(), 2.0f);
    // Names are matched with their case; a miss gives null.
    EXPECT_EQ(data->findAnimation("idle"), nullptr);
    EXPECT_EQ(data->version(), "3.6.53");
}

TEST(SkeletonDataTest, BonesAndSlotsCarryTheirSetUp) {
    auto data = loadSkeletonData(kFixtures + "hero.json", kFixtures + "hero.atlas");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones().size(), 5u);
    const BoneData& hand = data->bones()[2];
    EXPECT_EQ(hand.name, "hand");
    // Parents are stored as indices into the same list, so 1 is the bone checked below it; the
    // root, having none, has -1.
    EXPECT_EQ(hand.parent, 1);
    EXPECT_FLOAT_EQ(hand.x, 40);
    EXPECT_FLOAT_EQ(hand.scaleX, 2);
    EXPECT_FLOAT_EQ(hand.scaleY, 0.5f);
    EXPECT_FLOAT_EQ(data->bones()[1].rotation, 90);
    EXPECT_FLOAT_EQ(data->bones()[1].length, 60);
    EXPECT_EQ(data->bones()[0].parent, -1);

    ASSERT_EQ(data->slots().size(), 4u);
    EXPECT_EQ(data->slots()[0].color, Color4F(1, 1, 1, 1));  // default colour
    const SlotData& tear = data->slots()[1];
    EXPECT_EQ(tear.bone, 2);
    EXPECT_FLOAT_EQ(tear.color.r, 1);
    EXPECT_FLOAT_EQ(tear.color.g, 0);
    // Colours are read as pairs of hex digits, each divided by 255, so 80 gives 128 / 255, about
    // 0.502 and not exactly one half.
    EXPECT_NEAR(tear.color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(tear.attachmentName, "tear");
    EXPECT_EQ(data->slots()[2].attachmentName, "");
    EXPECT_EQ(data->findSlotIndex("hat_big"), 3);
    EXPECT_EQ(data->findBoneIndex("nope"), -1);
}

// Both skin layouts, object (3.x) and array (3.8+), give the same skins.
TEST(SkeletonDataTest, BothSkinLayoutsReadAlike) {
    // One set of expectations runs against both files with the same atlas, so any difference
    // between the two readers shows up under the file's name.
    for (const char* file : {"hero.json", "hero38.json"}) {
        SCOPED_TRACE(file);
        auto data = loadSkeletonData(kFixtures + file, kFixtures + "hero.atlas");
        ASSERT_TRUE(data);
        ASSERT_EQ(data->skins().size(), 2u);
        EXPECT_EQ(data->skins()[0].name(), "default");
        EXPECT_EQ(data->skins()[1].name(), "winter");
        const Skin* skin = data->defaultSkin();
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->attachments().size(), 4u);
        // Attachments are looked up by slot index and by their name in the skin. This one is
        // called "tear_b" but has the path "tear", and the atlas region has to be found by the
        // path.
        const Attachment* tearB = skin->find(1, "tear_b");
        ASSERT_TRUE(tearB);
        EXPECT_EQ(tearB->path, "tear");
        ASSERT_TRUE(tearB->region);
        EXPECT_EQ(tearB->region->name, "tear");
        const Attachment* hat = skin->find(3, "hat_big");
        ASSERT_TRUE(hat);
        EXPECT_EQ(hat->type, Attachment::Type::Region);
        EXPECT_FLOAT_EQ(hat->x, 5);
        EXPECT_FLOAT_EQ(hat->rotation, 10);
        EXPECT_FLOAT_EQ(hat->scaleX, 1.5f);
        EXPECT_FLOAT_EQ(hat->width, 40);
        EXPECT_FLOAT_EQ(hat->height, 30);
        // find() looks in one skin only: "hat" on slot 2 belongs to "winter", and the default skin
        // must not answer for it, nor the other way round.
        EXPECT_TRUE(data->findSkin("winter")->find(2, "hat"));
        EXPECT_EQ(skin->find(2, "hat"), nullptr);
    }
}

TEST(SkeletonDataTest, OtherAttachmentKindsAreKeptWithoutOutline) {
    // A mesh counts as weighted when `vertices` holds more numbers than `uvs`. Each vertex then
    // gives a bone count, followed by bone index, x, y and weight for each bone: "weighted" has
    // one vertex on bone 0 and a second shared half and half by bones 0 and 1, 5 + 9 = 14 numbers
    // in all.
    auto data = parseJson(R"({
      "bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ],
      "slots": [ { "name": "s", "bone": "root" } ],
      "skins": { "default": { "s": {
        "plain": { "type": "mesh", "uvs": [0,0, 1,0, 1,1], "vertices": [0,0, 10,0, 10,10], "triangles": [0,1,2] },
        "weighted": { "type": "mesh", "uvs": [0,0, 1,1], "vertices": [1, 0, 5,5,1, 2, 0,1,1,0.5, 1,3,3,0.5] },
        "broken": { "type": "mesh", "uvs": [0,0, 1,1], "vertices": [3, 0,1,1,1] },
        "badbone": { "type": "mesh", "uvs": [0,0], "vertices": [1, 7,1,1,1] },
        "box": { "type": "boundingbox", "vertexCount": 1, "vertices": [0,0] },
        "link": { "type": "linkedmesh", "parent": "plain" }
      } } }
    })");
    ASSERT_TRUE(data);
    const Skin* skin = data->defaultSkin();
    EXPECT_EQ(skin->find(0, "plain")->type, Attachment::Type::Mesh);
    // As many numbers as in `uvs`, so these are plain x, y pairs: three vertices.
    EXPECT_EQ(skin->find(0, "plain")->vertices.size(), 6u);
    EXPECT_EQ(skin->find(0, "weighted")->type, Attachment::Type::Mesh);
    EXPECT_TRUE(skin->find(0, "weighted")->weighted);
    // "broken" announces three bones but has numbers for one, and "badbone" names bone 7 of two.
    // Damaged weights cost only the one attachment its outline; the file as a whole still loads.
    EXPECT_EQ(skin->find(0, "broken")->type, Attachment::Type::Other);
    EXPECT_EQ(skin->find(0, "badbone")->type, Attachment::Type::Other);
    EXPECT_EQ(skin->find(0, "box")->type, Attachment::Type::Other);
    EXPECT_EQ(skin->find(0, "link")->type, Attachment::Type::Other);
}

TEST(SkeletonDataTest, ToleratesUnknownKeysAndSectionsItOnlyMeasures) {
    std::string error;
    // Unknown keys are mixed in at several levels, some with nested values, so the reader has to
    // skip whole values and not just single words. "whatever" even puts a number where the other
    // members of the animation are objects.
    auto data = parseJson(R"({
      "skeleton": { "spine": "4.1.0", "fps": 30, "extra": [1, {"x": 2}] },
      "bones": [ { "name": "root", "color": "ff0000ff", "mystery": {"a": [1,2,3]} } ],
      "slots": [ { "name": "s", "bone": "root", "blend": "additive", "dark": "000000" } ],
      "ik": [ { "name": "k", "bones": ["root"], "target": "root" } ],
      "skins": [],
      "animations": {
        "Deep": {
          "bones": { "root": { "translatex": [ { "time": 3.5, "value": 1 } ], "rotate": [ { "value": 5 } ] } },
          "slots": { "s": { "rgb": [ { "time": 4, "color": "ffffff" } ] } },
          "ik": { "k": [ { "time": 2 } ] },
          "deform": { "default": { "s": { "m": [ { "time": 5.25 } ] } } },
          "whatever": 12
        }
      }
    })", &error);
    ASSERT_TRUE(data) << error;
    ASSERT_EQ(data->animations().size(), 1u);
    // The latest key over all sections wins: 3.5 from the bone, 4 from the slot, 2 from the ik
    // part and 5.25 from the deform part. The "rotate" key has no time and cannot raise it.
    EXPECT_FLOAT_EQ(data->animations()[0].duration(), 5.25f);
}

TEST(SkeletonDataTest, NestingIsBoundedAtSixtyFourLevelsAndBracketsInStringsDoNotCount) {
    // The document itself is one level; the unknown "extra" member holds the rest.
    auto nested = [](int levels, const std::string& inner = "") {
        // The outer object and the "skeleton" object use two levels, so nested(64) adds 62 arrays
        // and nested(65) adds 63. `levels` must be at least 2, since a negative count would turn
        // into a huge string length.
        return R"({"skeleton": {"extra": )" + std::string(levels - 2, '[') + inner + std::string(levels - 2, ']') +
               "}}";
    };
    std::string error;
    // The limit is inclusive: 64 levels pass and one more is refused.
    EXPECT_TRUE(parseJson(nested(64), &error)) << error;
    EXPECT_FALSE(parseJson(nested(65), &error));
    EXPECT_EQ(error, "inline.json: nested too deeply");
    // Already at the limit, so a single bracket counted inside the string would fail it. The
    // escaped quote checks that the string is not taken to end early, which would expose the
    // brackets after it.
    EXPECT_TRUE(parseJson(nested(64, R"("[[[{{{\"[[[")"), &error)) << error;
    const std::string bracketsInNames = R"({"bones": [ { "name": ")" + std::string(200, '[') + R"(\"" } ]})";
    auto data = parseJson(bracketsInNames, &error);
    ASSERT_TRUE(data) << error;
    // The 200 brackets and the escaped quote must arrive in the name unchanged, not merely get
    // past the depth check.
    EXPECT_EQ(data->bones()[0].name, std::string(200, '[') + "\"");
}

TEST(SkeletonDataTest, RejectsMalformedJsonWithAnErrorNamingTheFile) {
    // Deep enough to exhaust the stack of a recursive parser, so the depth limit has to act before
    // the nesting is followed all the way down.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Puts the nesting under "x", a key the reader does use, so the limit must hold there and not
    // only in skipped values.
    const std::string deepObject = R"({"bones": [ {"name": "r", "x": )" + std::string(500, '[') + std::string(500, ']') + "}]}";
    // Each label must be unique, as the map would silently drop a second case with the same one;
    // the cases run in label order. For the numbers, 1e300 fits a double but not a float, 1e999
    // fits neither, and 1e39 is just above the largest float, about 3.4e38. "parent listed after"
    // is refused although the name exists, because a parent has to precede its children.
    const std::map<std::string, std::string> cases = {
        {"empty", ""},
        {"blank", "   \n"},
        {"truncated", R"({"bones": [ { "name": "root" }, { "name": "hip", "par)"},
        {"not an object", R"([1, 2, 3])"},
        {"bones not an array", R"({"bones": {"name": "root"}})"},
        {"bone not an object", R"({"bones": [ 7 ]})"},
        {"bone without name", R"({"bones": [ { "x": 1 } ]})"},
        {"bone name a number", R"({"bones": [ { "name": 5 } ]})"},
        {"bone x a string", R"({"bones": [ { "name": "root", "x": "ten" } ]})"},
        {"huge number", R"({"bones": [ { "name": "root", "x": 1e300 } ]})"},
        {"overflowing number", R"({"bones": [ { "name": "root", "x": 1e999 } ]})"},
        {"huge time", R"({"bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": [ { "time": 1e39 } ] } } } }})"},
        {"unknown parent", R"({"bones": [ { "name": "root" }, { "name": "hip", "parent": "nobody" } ]})"},
        {"parent listed after", R"({"bones": [ { "name": "hip", "parent": "root" }, { "name": "root" } ]})"},
        {"own parent", R"({"bones": [ { "name": "hip", "parent": "hip" } ]})"},
        {"parent a number", R"({"bones": [ { "name": "root" }, { "name": "hip", "parent": 0 } ]})"},
        {"slot on unknown bone", R"({"bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "arm" } ]})"},
        {"bad colour", R"({"bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "color": "zzzzzzzz" } ]})"},
        {"short colour", R"({"bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "color": "fff" } ]})"},
        {"skins a string", R"({"skins": "default"})"},
        {"skin for unknown slot", R"({"bones": [ { "name": "root" } ], "skins": { "default": { "ghost": { "a": {} } } }})"},
        {"array skin without name", R"({"skins": [ { "attachments": {} } ]})"},
        {"attachment a number", R"({"bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ], "skins": { "default": { "s": { "a": 3 } } }})"},
        {"animations an array", R"({"animations": []})"},
        {"timeline for unknown bone", R"({"bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "leg": { "rotate": [] } } } }})"},
        {"timeline for unknown slot", R"({"bones": [ { "name": "root" } ], "animations": { "a": { "slots": { "s": { "color": [] } } } }})"},
        {"keys not an array", R"({"bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": {"time": 0} } } } }})"},
        {"key not an object", R"({"bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": [ 0.5 ] } } } }})"},
        {"unknown curve", R"({"bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": [ { "curve": "wobbly" } ] } } } }})"},
        {"short curve", R"({"bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": [ { "curve": [0.1, 0.2] } ] } } } }})"},
        {"curve of strings", R"({"bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": [ { "curve": ["a","b","c","d"] } ] } } } }})"},
        {"attachment key name a number", R"({"bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ], "animations": { "a": { "slots": { "s": { "attachment": [ { "name": 4 } ] } } } }})"},
        {"deep array nesting", deep},
        {"deep nesting inside a bone", deepObject},
        {"trailing garbage", R"({"bones": []} xyz)"},
        {"invalid utf-8", std::string("{\"bones\": [ { \"name\": \"\xff\xfe\" } ]}")},
    };
    for (const auto& [label, json] : cases) {
        SCOPED_TRACE(label);
        std::string error;
        auto data = parseJson(json, &error);
        EXPECT_FALSE(data);
        EXPECT_TRUE(error.starts_with("inline.json: ")) << error;
        // The file name alone is not enough: some reason must follow it.
        EXPECT_GT(error.size(), std::string("inline.json: ").size());
    }
}

TEST(SkeletonAtlasTest, ReadsPagesAndRegions) {
    std::string error;
    // Mixes the variants of the format in one text: a page name with a space, an unknown key to be
    // skipped, a region with only the required keys, a blank line that starts a second page, and a
    // last region with CRLF line ends that uses the combined "bounds" and "offsets" keys.
    const std::string text =
        "\npage one.png\nsize: 512,256\nformat: RGBA8888\nfilter: Linear,Nearest\nrepeat: none\n"
        "head\n  rotate: true\n  xy: 2, 4\n  size: 120, 200\n  orig: 124, 210\n  offset: 1, 3\n  index: -1\n"
        "  future: whatever, 1, 2\n"
        "eye\n  rotate: false\n  xy: 130, 4\n  size: 10, 12\n"
        "\nsecond.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "tooth\r\n  bounds: 1, 2, 3, 4\r\n  offsets: 1, 1, 5, 6\r\n  rotate: 90\r\n";
    auto atlas = Atlas::parse(text, "art/chars/hero.atlas", error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->pages().size(), 2u);
    EXPECT_EQ(atlas->pages()[0].name, "page one.png");
    // Page images are looked for beside the atlas: the folder part of the given path is put in
    // front of the page name.
    EXPECT_EQ(atlas->pages()[0].path, "art/chars/page one.png");
    EXPECT_EQ(atlas->pages()[0].width, 512);
    EXPECT_EQ(atlas->pages()[0].height, 256);
    // The pair in "filter" is the minifying filter first, then the magnifying one.
    EXPECT_EQ(atlas->pages()[0].minFilter, "Linear");
    EXPECT_EQ(atlas->pages()[0].magFilter, "Nearest");
    ASSERT_EQ(atlas->regions().size(), 3u);

    const AtlasRegion* head = atlas->findRegion("head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->page, 0);
    // "rotate: true" means the same as the 90 written out for "tooth".
    EXPECT_EQ(head->degrees, 90);
    EXPECT_EQ(head->x, 2);
    EXPECT_EQ(head->y, 4);
    // Width and height stay as written in the file; they are not swapped for a rotated region.
    EXPECT_EQ(head->width, 120);
    EXPECT_EQ(head->height, 200);
    EXPECT_EQ(head->originalWidth, 124);
    EXPECT_EQ(head->originalHeight, 210);
    EXPECT_EQ(head->offsetX, 1);
    EXPECT_EQ(head->offsetY, 3);

    const AtlasRegion* eye = atlas->findRegion("eye");
    ASSERT_TRUE(eye);
    EXPECT_EQ(eye->originalWidth, 10);  // orig defaults to the packed size
    EXPECT_EQ(eye->originalHeight, 12);

    // Found only if the carriage return has been stripped from the name line.
    const AtlasRegion* tooth = atlas->findRegion("tooth");
    ASSERT_TRUE(tooth);
    EXPECT_EQ(tooth->page, 1);
    EXPECT_EQ(tooth->degrees, 90);
    // "bounds" is x, y, width, height, so 1, 2, 3, 4 gives width 3. "offsets" is offset x, offset
    // y, original width, original height, so 1, 1, 5, 6 gives an original height of 6.
    EXPECT_EQ(tooth->width, 3);
    EXPECT_EQ(tooth->originalHeight, 6);
    EXPECT_EQ(atlas->findRegion("nose"), nullptr);
}

TEST(SkeletonAtlasTest, RejectsMalformedAtlasText) {
    // A valid page start shared by many of the cases, so that what follows it is the only thing
    // wrong. By itself it is a case too, since a page needs at least one region.
    const std::string header = "\nhero.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // The NUL case needs the `s` suffix: a plain literal would end at the NUL byte, and the rest
    // of the text would never reach the parser. The 20-digit number is beyond the range of a
    // 64-bit integer, so it must be refused and not wrap round to some valid position. A negative
    // size is refused, although -1 is accepted as an index in the test above.
    const std::map<std::string, std::string> cases = {
        {"empty", ""},
        {"only blank lines", "\n\n  \n"},
        {"missing page header", "size: 256,128\nhead\n  xy: 1, 1\n  size: 2, 2\n"},
        {"indented key first", "\n  xy: 2, 2\n"},
        {"page without regions", header},
        {"truncated in a number", header + "head\n  rotate: false\n  xy: 2,"},
        {"truncated in a key", header + "head\n  rotate: false\n  xy: 2, 2\n  si"},
        {"region without size", header + "head\n  xy: 2, 2\n"},
        {"letters for a number", header + "head\n  xy: two, 2\n  size: 1, 1\n"},
        {"number with junk", header + "head\n  xy: 2px, 2\n  size: 1, 1\n"},
        {"too many numbers", header + "head\n  xy: 2, 2, 2\n  size: 1, 1\n"},
        {"too few numbers", header + "head\n  xy: 2\n  size: 1, 1\n"},
        {"huge number", header + "head\n  xy: 99999999999999999999, 2\n  size: 1, 1\n"},
        {"negative size", header + "head\n  xy: 2, 2\n  size: -1, 1\n"},
        {"bad rotate", header + "head\n  rotate: maybe\n  xy: 2, 2\n  size: 1, 1\n"},
        {"bad page size", "\nhero.png\nsize: big\n"},
        {"NUL byte", header + "he\0ad\n  xy: 1, 1\n  size: 1, 1\n"s},
        {"bad region before next page", header + "head\n  xy: 1, 1\n\nother.png\nx\n  xy: 1, 1\n  size: 1, 1\n"},
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        std::string error;
        EXPECT_FALSE(Atlas::parse(text, "bad.atlas", error));
        EXPECT_TRUE(error.starts_with("bad.atlas: ")) << error;
        EXPECT_GT(error.size(), std::string("bad.atlas: ").size());
    }
}

TEST_F(SkeletonLoaderTest, ReadsThroughTheAssetFoldersAndReportsTheExactTextsOnReadErrors) {
    // With the search path set, bare file names are enough; without it they would not lead to the
    // fixture folder.
    FileUtils::getInstance()->setSearchPaths({kFixtures});
    EXPECT_TRUE(loadSkeletonData("hero.json", "hero.atlas"));
    EXPECT_TRUE(assertions().empty());

    EXPECT_FALSE(loadSkeletonData("hero.json", "missing.atlas"));
    // One report only: the load ends at the atlas and does not go on to complain about the
    // skeleton file.
    EXPECT_EQ(assertions(), std::vector<std::string>{"Error reading atlas file."});
    EXPECT_TRUE(LogCapture::instance().contains("missing asset: missing.atlas"));

    // Clears the log but not the file utilities, so the list of missing assets below still holds
    // the first failure along with the second.
    LogCapture::instance().clear();
    EXPECT_FALSE(loadSkeletonData(kFixtures + "missing.json", kFixtures + "hero.atlas"));
    EXPECT_EQ(assertions(), std::vector<std::string>{"Error reading skeleton data file."});
    // Names are listed as they were asked for, so the first is relative and the second has its
    // full path.
    EXPECT_EQ(FileUtils::getInstance()->missingAssets(),
              (std::vector<std::string>{"missing.atlas", kFixtures + "missing.json"}));
}

TEST_F(SkeletonLoaderTest, ReportsParseErrorsThroughTheInjectedReader) {
    std::vector<std::string> asked;
    setSkeletonFileReader([&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        if (path == "bad.atlas") return "size: 1,1\n";
        if (path == "good.atlas") return "\np.png\nsize: 8,8\nr\n  xy: 0, 0\n  size: 8, 8\n";
        // Well-formed JSON whose only bone names a parent that does not exist, so the failure
        // comes from checking the content and not the syntax.
        if (path == "bad.json") return R"({"bones": [ { "name": "a", "parent": "b" } ]})";
        if (path == "good.json") return R"({"bones": [ { "name": "a" } ]})";
        // No value means that the file cannot be read, as opposed to an empty file.
        return std::nullopt;
    });

    // A malformed atlas gives the same report as a missing one; the log says why.
    EXPECT_FALSE(loadSkeletonData("good.json", "bad.atlas"));
    EXPECT_EQ(assertions(), std::vector<std::string>{"Error reading atlas file."});
    EXPECT_TRUE(LogCapture::instance().contains("bad.atlas: line 1"));

    // A malformed skeleton file reports the reader's own error, naming the file.
    LogCapture::instance().clear();
    EXPECT_FALSE(loadSkeletonData("bad.json", "good.atlas"));
    ASSERT_EQ(assertions().size(), 1u);
    // The report leads to the exact member: first bone in the list, key "parent".
    EXPECT_TRUE(assertions()[0].starts_with("bad.json: bones[0].parent")) << assertions()[0];

    LogCapture::instance().clear();
    auto data = loadSkeletonData("good.json", "good.atlas");
    ASSERT_TRUE(data);
    EXPECT_TRUE(assertions().empty());
    // The finished data gives access to the atlas it was loaded with.
    EXPECT_EQ(data->atlas()->regions().size(), 1u);
    // The atlas is read first, and the skeleton file only once the atlas has parsed: "good.json"
    // is not asked for after "bad.atlas". "good.atlas" appears twice because a second load reads
    // it again.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"bad.atlas", "good.atlas", "bad.json", "good.atlas", "good.json"}));
}
