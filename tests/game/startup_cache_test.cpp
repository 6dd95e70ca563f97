// The skeleton-data cache: one read per atlas and run, its bookkeeping in the store, and the
// bounds on slot and record numbers that a corrupt store cannot break.
#include "startup_fixture.h"

#include <climits>
#include <filesystem>
#include <map>

#include "io/FileUtils.h"
#include "scene/SkeletonNode.h"
#include "toolkit/SkeletonDataCache.h"

using namespace engine;

namespace startup_test {
namespace {

// Boots the app and adds two skeletons before each test. The launch matters twice: it makes the
// cache the provider of skeleton nodes' data, and it resets the bookkeeping, so the tests count on
// from SpineIndex 1 and SpineResetData 1000.
class CacheTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        launch();
        addSkeletonFiles();
    }
    /// Two skeletons, "A" and "B", each a copy of the fixture skeleton with its own atlas, in an
    /// asset folder of their own (the boot of a restart drops it, so call again after one).
    void addSkeletonFiles() {
        const std::string dir = driver().dataDir() + "/skeletons";
        std::filesystem::create_directories(dir);
        const std::string fixtures = std::string(MOONCLINIC_FIXTURES) + "/skeleton/";
        for (const char* name : {"A", "B"}) {
            // The data folder outlives a restart, so a second call finds the files already there;
            // without overwrite_existing copy_file would fail on them.
            std::filesystem::copy_file(fixtures + "hero.atlas", dir + "/" + name + ".atlas",
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::copy_file(fixtures + "hero.json", dir + "/" + name + ".json",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        FileUtils::getInstance()->addSearchPath(dir);
    }
    static int reads(const std::string& name) { return FileUtils::getInstance()->readCount(name); }
    /// A skeleton node from files, as a scene makes one.
    static SkeletonDataHandle nodeData(const std::string& name) {
        SkeletonNode* node = SkeletonNode::createWithJsonFile(name + ".json", name + ".atlas");
        return node ? node->getSkeletonDataHandle() : nullptr;
    }
    SkeletonDataCache& cache() { return SkeletonDataCache::getInstance(); }
    /// A loader that makes a one-bone skeleton and counts its calls per atlas (no file is read).
    SkeletonDataCache::Loader countingLoader() {
        return [this](const std::string& json, const std::string& atlas, float scale) {
            // Counted before the parse, so the number tells how often the cache asked for data,
            // whatever the parse returns.
            ++loads[atlas];
            std::string error;
            return SkeletonData::parse(R"({"bones":[{"name":"root"}]})", nullptr, json, error, scale);
        };
    }
    // Loads through the cache with the counting loader. A hit leaves loads[atlas] as it was and a
    // miss adds one, which is how the tests below tell the two apart.
    SkeletonDataCache::Data loadCounted(const std::string& atlas) {
        return cache().load(atlas + ".json", atlas, 1.0f, countingLoader());
    }

    std::map<std::string, int> loads;
};

TEST_F(CacheTest, EachAtlasIsReadOncePerRunAndAgainAfterARestart) {
    auto a1 = nodeData("A");
    auto b = nodeData("B");
    // Cleared between the first and second load of A, so the "Created From Cache" line can come
    // only from the second.
    LogCapture::instance().clear();
    auto a2 = nodeData("A");
    ASSERT_TRUE(a1);
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, b);
    EXPECT_EQ(reads("A.atlas"), 1);
    EXPECT_EQ(reads("A.json"), 1);
    EXPECT_EQ(reads("B.atlas"), 1);
    EXPECT_TRUE(logged("A.atlas Created From Cache Animations "));

    // Worked through: A is new and takes record 1000 and slot 1, B takes record 1001 and slot 2,
    // and the next free numbers become 1002 and 3. The second load of A is a hit and moves
    // neither.
    EXPECT_EQ(store()->getStringForKey("1000"), "A.atlas");
    EXPECT_EQ(store()->getStringForKey("1001"), "B.atlas");
    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1002);
    EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), 3);
    EXPECT_EQ(store()->getIntegerForKey("SpineDataIndexNumber_A.atlas"), 1);
    EXPECT_EQ(store()->getIntegerForKey("SpineDataIndexNumber_B.atlas"), 2);
    EXPECT_TRUE(store()->getBoolForKey("SpineDataFlag_A.atlas"));

    // A flag nobody recorded is not the reset's business.
    store()->setBoolForKey("SpineDataFlag_Other.atlas", true);
    store()->flush();
    // Boots again on the same data folder. The reset goes through the recorded names at 1000 and
    // 1001, clears their flags and sets both counters back.
    launch();
    addSkeletonFiles();
    EXPECT_FALSE(store()->getBoolForKey("SpineDataFlag_A.atlas"));
    EXPECT_FALSE(store()->getBoolForKey("SpineDataFlag_B.atlas"));
    EXPECT_TRUE(store()->getBoolForKey("SpineDataFlag_Other.atlas"));
    EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1000);

    auto a3 = nodeData("A");
    EXPECT_EQ(reads("A.atlas"), 1) << "the counters restarted with the boot";
    EXPECT_EQ(reads("A.json"), 1);
    // The test still holds a1, so its address cannot have been used again, and a different pointer
    // really means newly loaded data.
    EXPECT_NE(a3, a1);
    EXPECT_EQ(store()->getStringForKey("1000"), "A.atlas");
    // Data handed out in the last run stays valid for whoever still holds it.
    EXPECT_EQ(a1->animations().size(), a3->animations().size());
}

TEST_F(CacheTest, OutOfRangeSlotOrRecordNumbersMakeAMissTheCallerOwns) {
    struct Case {
        int spineIndex;
        int resetData;
    };
    // In the first row of cases the slot number is out of range (1 to 199 are usable), in the
    // second the record number (1000 to 1199). The other value is always good, so each case tries
    // one bound.
    const Case cases[] = {{0, 1000}, {-4, 1000}, {200, 1000}, {5000, 1000},
                          {1, 999},  {1, 1200},  {1, -1},     {1, INT_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SpineIndex " << c.spineIndex << " SpineResetData " << c.resetData);
        // The same atlas name serves every case, so its count has to start again from zero.
        loads.clear();
        store()->setIntegerForKey("SpineIndex", c.spineIndex);
        store()->setIntegerForKey("SpineResetData", c.resetData);
        auto first = loadCounted("X.atlas");
        ASSERT_TRUE(first);
        EXPECT_EQ(first.use_count(), 1) << "the cache kept no share";
        EXPECT_FALSE(store()->getBoolForKey("SpineDataFlag_X.atlas"));
        // A miss must not move the counter, or a bad number would drift with each load.
        EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), c.spineIndex);
        loadCounted("X.atlas");
        // The first load left nothing in the cache, so the second runs the loader again.
        EXPECT_EQ(loads["X.atlas"], 2);
    }
}

TEST_F(CacheTest, AStaleFlagNeverHandsOutOtherData) {
    // Takes slot 1 and record 1000. C's stale slot number below points at exactly this data.
    auto a = loadCounted("A.atlas");
    // Left over from an interrupted run: flags true, slot numbers pointing anywhere.
    const std::pair<const char*, int> stale[] = {{"C.atlas", 1}, {"D.atlas", 150}, {"E.atlas", 500}, {"F.atlas", -1}};
    for (const auto& [atlas, slot] : stale) {
        store()->setBoolForKey(SkeletonDataCache::flagKey(atlas), true);
        store()->setIntegerForKey(SkeletonDataCache::indexKey(atlas), slot);
        auto data = loadCounted(atlas);
        EXPECT_NE(data, a) << atlas;
        EXPECT_EQ(loads[atlas], 1) << atlas;
        // Recorded afresh, so the next load is a hit.
        EXPECT_EQ(loadCounted(atlas), data) << atlas;
        EXPECT_EQ(loads[atlas], 1) << atlas;
    }
    // Five atlases were recorded, A and the four stale ones, so 1000 becomes 1005; the repeated
    // loads were hits and added no record.
    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1005);
}

TEST_F(CacheTest, TheLastSlotIsUsedAndTheNextAtlasIsNotCached) {
    // 199 is the highest usable slot. Filling it moves SpineIndex to 200, which is out of range,
    // so Spill is loaded afresh both times.
    store()->setIntegerForKey("SpineIndex", 199);
    auto last = loadCounted("Last.atlas");
    EXPECT_EQ(cache().slot(199), last);
    EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), 200);
    loadCounted("Spill.atlas");
    loadCounted("Spill.atlas");
    EXPECT_EQ(loads["Spill.atlas"], 2);
    // A full cache still serves what it holds: Last stays at one load.
    loadCounted("Last.atlas");
    EXPECT_EQ(loads["Last.atlas"], 1);
}

TEST_F(CacheTest, AnUnreadableSkeletonIsNotRecorded) {
    // No loader is passed, so this goes through the cache's own file reading, and neither file
    // exists.
    EXPECT_FALSE(cache().load("Gone.json", "Gone.atlas"));
    EXPECT_TRUE(LogCapture::instance().contains("Error reading atlas file."));
    EXPECT_NE(SkeletonNode::createWithJsonFile("Gone.json", "Gone.atlas"), nullptr) << "an empty node, no crash";
    EXPECT_FALSE(store()->getBoolForKey("SpineDataFlag_Gone.atlas"));
    // A failed load uses up neither a slot nor a record, so a broken file cannot fill the cache by
    // being tried again.
    EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), 1);
    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1000);
}

TEST_F(CacheTest, TheStartupResetIsBoundedByTheRecordsThatCanExist) {
    // A reset that trusted this number would walk about two billion records; it has to stop at the
    // last one that can exist.
    store()->setIntegerForKey("SpineResetData", INT_MAX);
    // 1000 and 1199 are the first and last possible records, 1200 the first beyond them. The first
    // element spells out std::pair so that the bare braces after it can convert to the same type.
    for (const auto& [record, atlas] : {std::pair{1000, "First.atlas"}, {1199, "Last.atlas"}, {1200, "Beyond.atlas"}}) {
        store()->setStringForKey(std::to_string(record), atlas);
        store()->setBoolForKey(SkeletonDataCache::flagKey(atlas), true);
    }
    store()->flush();
    // Called directly, without a restart, so the results below come from the reset alone.
    cache().startupReset();
    EXPECT_FALSE(store()->getBoolForKey("SpineDataFlag_First.atlas"));
    EXPECT_FALSE(store()->getBoolForKey("SpineDataFlag_Last.atlas"));
    EXPECT_TRUE(store()->getBoolForKey("SpineDataFlag_Beyond.atlas"));
    EXPECT_EQ(store()->getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(store()->getIntegerForKey("SpineIndex"), 1);
}

}  // namespace
}  // namespace startup_test
