/*
 * Runs the UserDefault store against a temporary folder and checks the values, the file on disk
 * and the log. Setters change the entries in memory, flush writes them to settings.json, and
 * reload drops the memory and reads the file again, so many tests go through set, flush, reload
 * and get in that order. The store is a single instance for the process, and the SettingsTest
 * fixture points it at a new folder for each test and resets it afterwards. The SettingsParseTest
 * cases skip the store and call parse and serialize on strings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/Log.h"
#include "io/FileUtils.h"
#include "io/UserDefault.h"
#include "runtime/Director.h"
#include "runtime/Scheduler.h"
#include "scene/Scene.h"

namespace fs = std::filesystem;
using engine::UserDefault;
using engine::Value;

namespace {

// Returns the bytes of the file unchanged. A missing file gives an empty string, just like an
// empty one, which the frame test uses to see that nothing has been written yet.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Files of this process cannot grow past `bytes` while it lives, as on a full disk.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with an error instead, and the store gets to handle it.
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, because a process
        // without privileges could not raise it again in the destructor.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit goes back before the signal handler, so the small limit is never in force while
    // the signal could end the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    // Holds both the soft and the hard limit as they were found.
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

// Gives each test an empty folder and the shared store bound to it. Tests that pass another folder
// to reset, or none, rely on the teardown to unbind it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mc-settings-XXXXXX").string();
        // mkdtemp fills in the X characters inside the string's own buffer and returns that
        // buffer, which is copied into the path here.
        dir = mkdtemp(pattern.data());
        store->reset(dir.string());
        engine::LogCapture::instance().clear();
    }
    void TearDown() override {
        // The store lets go of the folder before the folder is deleted.
        store->reset();
        // With an error code, remove_all reports a failure instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path file() const { return dir / UserDefault::kFileName; }
    // The stream closes at the end of the statement, so the text is on disk when the caller goes
    // on. An existing file is replaced.
    void writeFile(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
    // Lists names only, hidden files included, so a leftover temporary file would show up. The
    // names are sorted because directory iteration has no fixed order.
    std::vector<std::string> folderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    // This pointer is the same in every test, so entries, counters and listeners would carry over
    // without the reset calls.
    UserDefault* store = UserDefault::getInstance();
};

TEST_F(SettingsTest, AbsentKeysReadZeroValuesOrTheDefault) {
    EXPECT_FALSE(store->getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(store->getIntegerForKey("MyMultiLanguageID"), 0);
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 0.0f);
    EXPECT_EQ(store->getStringForKey("1000"), "");
    // A default passed to a getter is only returned and never stored, as the hasKey check below
    // confirms.
    EXPECT_TRUE(store->getBoolForKey("x", true));
    EXPECT_EQ(store->getIntegerForKey("x", 13), 13);
    EXPECT_EQ(store->getFloatForKey("x", 1.5f), 1.5f);
    EXPECT_EQ(store->getStringForKey("x", "dflt"), "dflt");
    EXPECT_FALSE(store->hasKey("x"));
    EXPECT_FALSE(fs::exists(file())) << "reading creates no file";
}

TEST_F(SettingsTest, FlushedValuesSurviveAReloadWithTheirTypes) {
    // Keys that a text format could damage: quotes, markup, an empty key, a NUL and bytes that are
    // not UTF-8. The NUL key is built with its length of 10, as a plain literal would end after
    // "nul".
    const std::vector<std::string> oddKeys = {
        "1000", "SpineDataFlag_Character1.atlas", "key with spaces", "quote\"d 'key'", "unicode \xC3\xA9\xE2\x9C\x93",
        "", "<xml-ish>&amp;", std::string("nul\0inside", 10), "\xff\xfe not utf-8"};
    store->setBoolForKey("IsLocalAppLanguage", true);
    store->setIntegerForKey("MyMultiLanguageID", -19);
    store->setFloatForKey("Scale_Ratio", 0.1f);
    store->setDoubleForKey("precise", 0.1);
    store->setStringForKey("quotes", "say \"hi\"\n\\ \xC3\xA9");
    store->setStringForKey("binary", std::string("\x80\x00\xff", 3));
    // Each key gets its own number, from 100 upwards, so two keys that were merged or swapped in
    // the file would be noticed.
    for (std::size_t i = 0; i < oddKeys.size(); ++i) store->setIntegerForKey(oddKeys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(store->flush());

    // From here on the values come from the file, not from what the setters left in memory.
    store->reload();
    EXPECT_TRUE(store->getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(store->getIntegerForKey("MyMultiLanguageID"), -19);
    // 0.1f and 0.1 are different numbers, and each has to return exactly in its own precision.
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(store->getStringForKey("quotes"), "say \"hi\"\n\\ \xC3\xA9");
    EXPECT_EQ(store->getStringForKey("binary"), std::string("\x80\x00\xff", 3));
    for (std::size_t i = 0; i < oddKeys.size(); ++i)
        EXPECT_EQ(store->getIntegerForKey(oddKeys[i]), static_cast<int>(i) + 100) << i;
    // Reading converts between types, so the getters alone could not show that the stored type
    // survived.
    EXPECT_TRUE(store->entries().at("MyMultiLanguageID").isInteger());
    EXPECT_TRUE(store->entries().at("IsLocalAppLanguage").isBool());
}

TEST_F(SettingsTest, WritesAreVisibleAtOnceButOnlyFlushedStateSurvivesARestart) {
    store->setIntegerForKey("SpineIndex", 1);
    EXPECT_EQ(store->getIntegerForKey("SpineIndex"), 1);
    store->flush();
    store->setIntegerForKey("SpineIndex", 2);
    store->setIntegerForKey("Sound_Entry", 7);  // never flushed
    EXPECT_EQ(store->getIntegerForKey("SpineIndex"), 2);

    // Reloading stands for a restart: changes made since the last flush are lost, so the index
    // falls back from 2 to 1.
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("SpineIndex"), 1);
    EXPECT_FALSE(store->hasKey("Sound_Entry"));

    // A deletion is a change like any other and lasts only once it has been flushed.
    store->deleteValueForKey("SpineIndex");
    store->flush();
    store->reload();
    EXPECT_FALSE(store->hasKey("SpineIndex"));
}

TEST_F(SettingsTest, FlushWritesOneJsonFileAndNoTemporary) {
    store->setStringForKey("1000", "record");
    store->setFloatForKey("AdScaleRatio", 1.0f);
    ASSERT_TRUE(store->flush());
    // The second flush goes over an existing file, which must leave no second file behind.
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"settings.json"}));
    auto json = nlohmann::json::parse(readText(file()));
    // Each entry records its type beside its value, which is how a reload can tell a float from an
    // integer.
    EXPECT_EQ(json["values"]["1000"]["type"], "string");
    EXPECT_EQ(json["values"]["1000"]["value"], "record");
    EXPECT_EQ(json["values"]["AdScaleRatio"]["type"], "float");
    EXPECT_EQ(store->flushCount(), 2);
}

TEST_F(SettingsTest, FlushesDuringAFrameAreWrittenOnceAtItsEnd) {
    engine::Director::reset();
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    // A starting text that differs from the expected empty one, so the check below fails if the
    // callback never runs.
    std::string midFrame = "unread";
    director->getScheduler()->schedule(
        [&](float) {
            for (int i = 0; i < 30; ++i) {
                store->setIntegerForKey("SpineIndex", i);
                // Inside a frame flush reports success although the write is still to come.
                EXPECT_TRUE(store->flush());
            }
            midFrame = readText(file());
        },
        director->getRunningScene(), "burst", 0, 0, 0, false);
    director->step(1.0f / 60);
    EXPECT_EQ(midFrame, "") << "nothing is written before the frame ends";
    // Every request is counted, even though the writes were put off to the end of the frame. The
    // counter therefore does not tell how often the file was written.
    EXPECT_EQ(store->flushCount(), 30);
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("SpineIndex"), 29) << "the frame's end wrote the last state";

    // Outside a frame a flush writes at once.
    store->setIntegerForKey("SpineIndex", 40);
    store->flush();
    EXPECT_NE(readText(file()).find("40"), std::string::npos);
    // The scheduled callback refers to midFrame, so the director is reset while that variable
    // still exists.
    engine::Director::reset();
}

TEST_F(SettingsTest, TheFileIsLoadedLazilyAtFirstUse) {
    UserDefault::Entries entries;
    entries["Scale_Ratio"] = Value(0.75);
    entries["IsAppOpenFirsTime_Spine"] = Value(true);
    // The file appears after the fixture has already reset the store, and it is read by the first
    // getter below. Using serialize keeps the test free of the file's layout.
    writeFile(UserDefault::serialize(entries));
    store->reset(dir.string());
    // 0.75 is exact in binary, so it can be compared for equality after narrowing from double to
    // float.
    EXPECT_EQ(store->getFloatForKey("Scale_Ratio"), 0.75f);
    EXPECT_TRUE(store->getBoolForKey("IsAppOpenFirsTime_Spine"));
}

TEST_F(SettingsTest, ACorruptFileIsSetAsideNeverOverwrittenAndTheStoreStartsEmpty) {
    writeFile("{\"values\": {\"a\": {\"type\":\"int\",\"value\": 1}");  // cut short
    // The first read triggers the load, which fails on the missing closing braces, and the caller
    // gets its default.
    EXPECT_EQ(store->getIntegerForKey("a", -1), -1);
    // The bad file was renamed, and no new settings.json exists until something is flushed.
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"settings.json.corrupt-1"}));
    EXPECT_TRUE(engine::LogCapture::instance().contains(file().string()));
    EXPECT_TRUE(engine::LogCapture::instance().contains("settings.json.corrupt-1"));

    store->setIntegerForKey("a", 5);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->getIntegerForKey("a"), 5);

    // A second bad file goes beside the first one, which keeps its contents.
    std::string firstAside = readText(dir / "settings.json.corrupt-1");
    // Replaces the good file that was just flushed, so the value 5 is no longer on disk.
    writeFile("garbage");
    store->reload();
    // The reload does not fall back on the entries that were in memory before.
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_EQ(folderContents(),
              (std::vector<std::string>{"settings.json.corrupt-1", "settings.json.corrupt-2"}));
    EXPECT_EQ(readText(dir / "settings.json.corrupt-1"), firstAside);
    EXPECT_EQ(readText(dir / "settings.json.corrupt-2"), "garbage");
}

TEST_F(SettingsTest, AFileOverTheSizeBoundIsSetAsideUnreadAndOneAtTheBoundLoads) {
    // Well-formed settings padded with spaces to exactly the bound, then one byte over it.
    UserDefault::Entries entries;
    entries["a"] = Value(7);
    std::string text = UserDefault::serialize(entries);
    // Blanks after the closing brace are legal in JSON, so the padding changes the size and
    // nothing else. The serialized text has to be shorter than the bound, or the unsigned
    // subtraction would wrap.
    text.append(UserDefault::kMaxFileBytes - text.size(), ' ');
    writeFile(text);
    store->reset(dir.string());
    EXPECT_EQ(store->getIntegerForKey("a"), 7);

    writeFile(text + " ");
    store->reload();
    // The content is still valid JSON with a=7, so the size alone decides here: 1048577 bytes is
    // one too many.
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_TRUE(engine::LogCapture::instance().contains("larger than 1048576 bytes"));
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"settings.json.corrupt-1"}));
    EXPECT_EQ(readText(dir / "settings.json.corrupt-1"), text + " ") << "kept whole for inspection";
}

TEST_F(SettingsTest, AFolderInThePlaceOfTheFileIsSetAsideLikeACorruptFile) {
    // Puts a folder under the very name the store uses for its file.
    fs::create_directory(file());
    fs::path inside = file() / "kept.txt";
    std::ofstream(inside) << "kept";
    EXPECT_EQ(store->getIntegerForKey("a", -1), -1);  // a folder opens, but has no length to read
    EXPECT_TRUE(engine::LogCapture::instance().contains("cannot be read"));
    // The folder is moved as a whole, with its contents.
    EXPECT_EQ(readText(dir / "settings.json.corrupt-1" / "kept.txt"), "kept");

    store->setIntegerForKey("a", 5);
    // The name is free again once the folder has been moved, so saving works normally afterwards.
    ASSERT_TRUE(store->flush());
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("a"), 5);
}

TEST(SettingsParseTest, WronglyTypedImagesAreRejectedWithAReason) {
    // Each pair is a file image and a fragment of the expected reason. Types are strict here,
    // unlike in the getters: 1 is no bool and "1" is no number. The format and version entries may
    // be absent but must be right when present. 18446744073709551615 is 2^64 - 1, too large for a
    // signed 64-bit integer. The images with 100000 brackets must be refused without exhausting
    // the stack.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not valid JSON"},
        {"[]", "not a settings object"},
        {"null", "not a settings object"},
        {"{}", "no values object"},
        {R"({"values": []})", "no values object"},
        {R"({"format": "other", "values": {}})", "not a settings file"},
        {R"({"version": 2, "values": {}})", "unknown settings version"},
        {R"({"values": {"a": 5}})", "not an object"},
        {R"({"values": {"a": {"value": 5}}})", "no type"},
        {R"({"values": {"a": {"type": "int"}}})", "no value"},
        {R"({"values": {"a": {"type": "int", "value": "x"}}})", "no whole number"},
        {R"({"values": {"a": {"type": "int", "value": 1.5}}})", "no whole number"},
        {R"({"values": {"a": {"type": "int", "value": 18446744073709551615}}})", "out of range"},
        {R"({"values": {"a": {"type": "bool", "value": 1}}})", "no bool"},
        {R"({"values": {"a": {"type": "float", "value": "1"}}})", "no number"},
        {R"({"values": {"a": {"type": "string", "value": 3}}})", "no string"},
        {R"({"values": {"a": {"type": "string", "hex": "zz"}}})", "no string"},
        {R"({"values": {"a": {"type": "colour", "value": 1}}})", "unknown type 'colour'"},
        {R"({"values": {}, "hexKeys": {"q": {"type": "int", "value": 1}}})", "not hex"},
        {"{\"values\": {\"\xff\": {\"type\": \"int\", \"value\": 1}}}", "not valid JSON"},
        {R"({"values": {"a": {"type": "float", "value": 1e999}}})", "not valid JSON"},
        {std::string(100000, '[') + std::string(100000, ']'), "not a settings object"},
        {R"({"values": {"a": )" + std::string(100000, '[') + std::string(100000, ']') + "}}", "not an object"},
    };
    for (const auto& [image, reason] : cases) {
        std::string error;
        EXPECT_FALSE(UserDefault::parse(image, &error)) << image;
        EXPECT_NE(error.find(reason), std::string::npos) << image << " -> " << error;
    }
}

TEST(SettingsParseTest, SerializeRoundTripsEveryKindOfValue) {
    UserDefault::Entries entries;
    // Too large for 32 bits, so a narrowing anywhere on the way would show.
    entries["int"] = Value(std::int64_t{-9000000000});
    // JSON numbers cannot express NaN or infinity, so these two need a form of their own in the
    // file.
    entries["nan"] = Value(std::nan(""));
    entries["inf"] = Value(-HUGE_VAL);
    // The smallest positive double. Lost digits would turn it into 0 or another value.
    entries["tiny"] = Value(5e-324);
    entries["yes"] = Value(true);
    // Neither the key nor the value is valid UTF-8: C3 must be followed by a continuation byte and
    // 28 is none, and E2 82 is a three-byte sequence cut short.
    entries[std::string("\xc3\x28", 2)] = Value(std::string("\xe2\x82", 2));
    std::string error;
    auto back = UserDefault::parse(UserDefault::serialize(entries), &error);
    ASSERT_TRUE(back) << error;
    // The entries include a NaN, so this needs an equality on Value that treats two NaNs as equal.
    EXPECT_EQ(*back, entries);
}

TEST_F(SettingsTest, ReadingAnotherTypeConvertsWithoutSurprises) {
    store->setFloatForKey("f", 2.75f);
    store->setIntegerForKey("i", 3);
    store->setStringForKey("numeric", "12");
    store->setStringForKey("word", "abc");
    store->setStringForKey("truth", "true");
    store->setBoolForKey("b", true);
    store->setFloatForKey("huge", 1e30f);

    // The fraction is cut off, not rounded: 2.75 gives 2.
    EXPECT_EQ(store->getIntegerForKey("f"), 2);
    EXPECT_TRUE(store->getBoolForKey("f"));
    EXPECT_EQ(store->getStringForKey("f"), "2.75");
    EXPECT_EQ(store->getFloatForKey("i"), 3.0f);
    EXPECT_EQ(store->getStringForKey("i"), "3");
    EXPECT_EQ(store->getIntegerForKey("numeric"), 12);
    EXPECT_EQ(store->getFloatForKey("numeric"), 12.0f);
    EXPECT_EQ(store->getIntegerForKey("word", -1), -1);  // not a number: the default
    EXPECT_FALSE(store->getBoolForKey("word"));
    EXPECT_TRUE(store->getBoolForKey("truth"));
    EXPECT_EQ(store->getIntegerForKey("b"), 1);
    EXPECT_EQ(store->getStringForKey("b"), "true");
    // 1e30 is past the int range and stops at its upper end.
    EXPECT_EQ(store->getIntegerForKey("huge"), 2147483647);
    // A double past the float range reads as an infinity of its sign.
    store->setDoubleForKey("vast", -1e300);
    EXPECT_EQ(store->getFloatForKey("vast"), -std::numeric_limits<float>::infinity());
    store->setStringForKey("vast text", "1e300");
    // The text parses as a double first, where 1e300 fits. Only the narrowing to float turns it
    // into infinity.
    EXPECT_EQ(store->getFloatForKey("vast text"), std::numeric_limits<float>::infinity());

    store->setFloatForKey("AdScaleRatio", 0.1f);
    // The float is written with the fewest digits that identify it, not as the longer decimal
    // expansion of its double.
    EXPECT_EQ(store->getStringForKey("AdScaleRatio"), "0.1");
}

TEST_F(SettingsTest, ListenersSeeEveryWriteAndFlush) {
    std::vector<std::string> writes;
    int flushes = 0;
    // The listener gets the key and the value as text. Strings arrive quoted and escaped as in
    // JSON, so a "b" is seen as "a \"b\"", while numbers and bools come bare. Both listeners refer
    // to locals of this test, and the reset further down drops them.
    store->setWriteListener([&](const std::string& key, const std::string& text) { writes.push_back(key + "=" + text); });
    store->setFlushListener([&] { ++flushes; });
    store->setBoolForKey("Ad_Gravity_Bottom", true);
    store->setIntegerForKey("MyMultiLanguageID", 13);
    store->setFloatForKey("Scale_Ratio", 0.5f);
    store->setStringForKey("1000", "a \"b\"");
    store->setBoolForKey("isAdLoaded", false);
    store->flush();
    EXPECT_EQ(writes, (std::vector<std::string>{"Ad_Gravity_Bottom=true", "MyMultiLanguageID=13", "Scale_Ratio=0.5",
                                                "1000=\"a \\\"b\\\"\"", "isAdLoaded=false"}));
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(store->flushCount(), 1);
    store->reset(dir.string());
    // The reset also sets the counter back to zero.
    EXPECT_EQ(store->flushCount(), 0);
    store->setBoolForKey("x", true);  // listeners were dropped by reset
    // Still the five writes from before, so the new write did not reach the old listener.
    EXPECT_EQ(writes.size(), 5u);
}

TEST_F(SettingsTest, AnInterruptedFlushLosesNothingFlushedBefore) {
    store->setIntegerForKey("MyMultiLanguageID", 19);
    ASSERT_TRUE(store->flush());
    // The image that holds 19, kept for comparison after the failed write.
    const std::string before = readText(file());

    // A temporary file left by a crash mid-write is ignored at load and by the next flush.
    std::ofstream(dir / ".settings.json.tmp") << "{half a fi";
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("MyMultiLanguageID"), 19);
    store->setIntegerForKey("MyMultiLanguageID", 20);
    ASSERT_TRUE(store->flush());
    // The stale file is still there beside the real one, so the flush neither used nor removed it.
    EXPECT_EQ(folderContents(), (std::vector<std::string>{".settings.json.tmp", "settings.json"}));
    EXPECT_EQ(readText(dir / ".settings.json.tmp"), "{half a fi");
    fs::remove(dir / ".settings.json.tmp");

    // A write that cannot finish (the disk is full) leaves the last flushed file as it was, and
    // no temporary file.
    store->setIntegerForKey("MyMultiLanguageID", 19);
    store->flush();
    // The value is 19 again, and equal entries must give equal bytes. That is what makes the later
    // comparison with the first image possible.
    const std::string flushed = readText(file());
    store->setIntegerForKey("MyMultiLanguageID", 21);
    {
        // Four bytes are less than any settings file needs, so the write fails partway. The inner
        // block ends the limit before the checks run.
        FileSizeLimit full(4);
        EXPECT_FALSE(store->flush());
    }
    EXPECT_EQ(readText(file()), flushed);
    EXPECT_EQ(flushed, before);
    EXPECT_EQ(folderContents(), (std::vector<std::string>{"settings.json"}));
    store->reload();
    // 21 existed only in memory, so the reload brings back the last value that reached the disk.
    EXPECT_EQ(store->getIntegerForKey("MyMultiLanguageID"), 19);
}

TEST_F(SettingsTest, AFailedFlushIsLoggedAndKeepsValuesInMemory) {
    // An ordinary file where a folder would be needed. Creating a folder below it fails for every
    // user, which a permission setting would not ensure.
    std::ofstream(dir / "blocker") << "x";
    store->reset((dir / "blocker" / "sub").string());
    store->setIntegerForKey("kept", 4);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(engine::LogCapture::instance().contains("settings not saved"));
    // The failed flush does not roll back or clear the entries, so they can still be read.
    EXPECT_EQ(store->getIntegerForKey("kept"), 4);
}

TEST_F(SettingsTest, FollowsTheWritableFolderWhenGivenNoDirectory) {
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setWritablePath((dir / "data").string());
    // With no folder given, the store takes the writable path of the file helper set just above.
    store->reset();
    store->setIntegerForKey("k", 1);
    store->flush();
    // The test does not create the data folder itself, so it has to come into being on the way to
    // this file.
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.json"));
    EXPECT_EQ(store->filePath(), (dir / "data" / "settings.json").string());
    // The file helper is shared as well, and its writable path lies in a folder that the teardown
    // deletes.
    files->reset();
}

}  // namespace
