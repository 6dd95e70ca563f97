/*
 * Runs the engine's file access singleton against real folders made under the system temp
 * directory. Its search paths and other state outlive a single test, so the fixture resets it
 * before and after each one and clears the captured log first. A lookup test fills TempDir folders
 * with write(), points the search paths at them and then asks by name while those folders are
 * still in scope. The atomic write tests use full paths and static methods instead.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "io/FileUtils.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that
        // ends in them.
        std::string pattern = (fs::temp_directory_path() / "mc-files-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // Filesystem errors go into ec and are dropped; thrown out of a destructor they would end
        // the whole test run.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
    // Missing parent folders are made first, so name may contain slashes. The temporary stream
    // closes at the end of its statement, so the contents can be read back once the path is
    // returned.
    std::string write(const std::string& name, const std::string& content) const {
        fs::path file = path / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
};

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files->reset();
        engine::LogCapture::instance().clear();
    }
    void TearDown() override { files->reset(); }
    FileUtils* files = FileUtils::getInstance();
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    TempDir first, second;
    first.write("shared.txt", "first");
    second.write("shared.txt", "second");
    second.write("only-second.txt", "2");
    files->setSearchPaths({first.str(), second.str()});

    EXPECT_EQ(files->getStringFromFile("shared.txt"), "first");
    EXPECT_EQ(files->fullPathForFilename("only-second.txt"), second.str() + "/only-second.txt");
    EXPECT_EQ(files->getSearchPaths()[0], first.str() + "/");

    // second is already in the list, behind first. Adding it again in front has to take effect, so
    // the same name now resolves to its copy.
    files->addSearchPath(second.str(), /*front=*/true);
    EXPECT_EQ(files->getStringFromFile("shared.txt"), "second");
}

TEST_F(FileUtilsTest, NamesAreTakenVerbatim) {
    TempDir assets;
    const std::vector<std::string> names = {
        "fonts/Marker Felt.ttf", "Open the mouth .mp3", "it's done (1)!, ok.png", "water pour.wav",
        "sub dir/deeper/\"quoted\".plist"};
    for (const auto& name : names) assets.write(name, name);
    files->setSearchPaths({assets.str()});
    for (const auto& name : names) {
        EXPECT_TRUE(files->isFileExist(name)) << name;
        EXPECT_EQ(files->getStringFromFile(name), name);
    }
    // Near misses do not match: no trimming, no case folding.
    EXPECT_FALSE(files->isFileExist("Open the mouth.mp3"));
    EXPECT_FALSE(files->isFileExist("fonts/marker felt.ttf"));
}

TEST_F(FileUtilsTest, AbsentFilesAndFoldersGiveEmptyResults) {
    TempDir assets;
    assets.write("folder/inner.txt", "x");
    files->setSearchPaths({assets.str()});

    // Starts as true so that the false below must have been written by the call.
    bool ok = true;
    EXPECT_TRUE(files->getDataFromFile("nothing.png", &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(files->fullPathForFilename("nothing.png"), "");
    EXPECT_FALSE(files->isFileExist("folder"));  // a folder is not a file
    EXPECT_FALSE(files->isFileExist(""));
    EXPECT_EQ(files->getStringFromFile("folder", &ok), "");
    EXPECT_FALSE(ok);

    // An empty file exists and reads as empty, successfully.
    assets.write("empty.txt", "");
    // ok is still false from the folder read, so true here shows that success sets it as well. The
    // flag tells an empty file from an absent one, as both give empty data.
    EXPECT_TRUE(files->getDataFromFile("empty.txt", &ok).empty());
    EXPECT_TRUE(ok);
}

TEST_F(FileUtilsTest, WithoutSearchPathsOnlyAbsolutePathsAreFound) {
    TempDir dir;
    std::string path = dir.write("a.txt", "abc");
    EXPECT_FALSE(files->isFileExist("a.txt"));
    EXPECT_TRUE(files->isFileExist(path));
    EXPECT_EQ(files->getStringFromFile(path), "abc");
    // An absolute name is not looked up in the search paths.
    files->setSearchPaths({dir.str()});
    // Joining the folder and this name as text would hit the a.txt that exists, so a false result
    // shows that the leading slash stops the search.
    EXPECT_FALSE(files->isFileExist("/a.txt"));
}

TEST_F(FileUtilsTest, ReadCountersCountSuccessfulReadsPerPath) {
    TempDir assets;
    assets.write("table.plist", "t");
    files->setSearchPaths({assets.str()});
    EXPECT_EQ(files->readCount("table.plist"), 0);
    files->getDataFromFile("table.plist");
    files->getStringFromFile("table.plist");
    // A failed read must not be counted: of these three reads two succeed, giving 2 for the table
    // and 0 for this name.
    files->getDataFromFile("absent.plist");
    EXPECT_EQ(files->readCount("table.plist"), 2);
    EXPECT_EQ(files->readCount(assets.str() + "/table.plist"), 2);  // same file, by full path
    EXPECT_EQ(files->readCount("absent.plist"), 0);
    files->isFileExist("table.plist");  // a lookup is not a read
    EXPECT_EQ(files->readCount("table.plist"), 2);
    files->resetReadCounts();
    EXPECT_EQ(files->readCount("table.plist"), 0);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsInSlash) {
    TempDir dir;
    std::string target = dir.str() + "/data/nested";
    ASSERT_TRUE(files->setWritablePath(target));
    EXPECT_EQ(files->getWritablePath(), target + "/");
    EXPECT_TRUE(fs::is_directory(target));
    ASSERT_TRUE(files->setWritablePath(target + "/"));
    EXPECT_EQ(files->getWritablePath(), target + "/");

    files->reset();
    std::string fallback = files->getWritablePath();
    EXPECT_EQ(fallback.back(), '/');
    EXPECT_TRUE(fs::is_directory(fallback));
    EXPECT_NE(fallback.find(std::to_string(getpid())), std::string::npos) << "one folder per process";
    // The fallback is not tied to dir, so dir's destructor cannot be relied on to remove it.
    fs::remove_all(fallback);

    // A path under a regular file cannot be a folder.
    std::string blocker = dir.write("blocker", "x");
    EXPECT_FALSE(files->setWritablePath(blocker + "/sub"));
    EXPECT_TRUE(engine::LogCapture::instance().contains(blocker + "/sub"));
}

TEST_F(FileUtilsTest, MissingAssetReportsLogRecordAndNotify) {
    std::vector<std::string> heard;
    int id = files->addMissingAssetListener([&](const std::string& name) { heard.push_back(name); });
    files->reportMissingAsset("Ear (1).png");
    files->reportMissingAsset("Ear (1).png");
    EXPECT_TRUE(engine::LogCapture::instance().contains("missing asset: Ear (1).png"));
    EXPECT_EQ(engine::LogCapture::instance().lines().back().kind, engine::LogLine::Kind::Engine);
    // Repeats are kept in the order reported, not merged into one entry.
    EXPECT_EQ(files->missingAssets(), (std::vector<std::string>{"Ear (1).png", "Ear (1).png"}));
    EXPECT_EQ(heard.size(), 2u);

    files->removeMissingAssetListener(id);
    files->removeMissingAssetListener(12345);  // unknown ids are ignored
    files->reportMissingAsset("b.mp3");
    EXPECT_EQ(heard.size(), 2u);
    files->clearMissingAssets();
    EXPECT_TRUE(files->missingAssets().empty());
}

TEST_F(FileUtilsTest, ListenerMayRemoveItselfWhileNotified) {
    int calls = 0;
    // Declared before the lambda, which captures it by reference: the value arrives when
    // addMissingAssetListener() returns, and the listener reads it later, during a report.
    int id = 0;
    id = files->addMissingAssetListener([&](const std::string&) {
        ++calls;
        // Changes the set of listeners while a report is notifying them. The report of "x" must
        // survive that, and the report of "y" must no longer reach this one.
        files->removeMissingAssetListener(id);
    });
    files->reportMissingAsset("x");
    files->reportMissingAsset("y");
    EXPECT_EQ(calls, 1);
}

TEST_F(FileUtilsTest, NamesWrittenInAssetFilesStayInsideTheAssetFolders) {
    // Candidates are listed in lookup order: relative to the naming file's folder, then as
    // written. One that climbs out is dropped by itself. For art/hero.atlas naming
    // ../pages/hero.png, the first form becomes pages/hero.png and stays, while the bare name
    // starts above the root and goes. For fx/a/b.plist, the name cancels x and then climbs three
    // levels from a folder two deep, so nothing remains.
    const struct {
        const char* from;
        const char* name;
        std::vector<std::string> names;  // where it is looked for; none when refused
    } cases[] = {
        {"hero.atlas", "hero.png", {"hero.png"}},
        {"art/hero.atlas", "hero.png", {"art/hero.png", "hero.png"}},
        {"art/hero.atlas", "../pages/hero.png", {"pages/hero.png"}},
        {"art/hero.atlas", "./x/../hero.png", {"art/./x/../hero.png", "./x/../hero.png"}},
        {"hero.atlas", "../../../../../etc/passwd", {}},
        {"art/hero.atlas", "../../hero.png", {}},
        {"art/hero.atlas", "/etc/passwd", {"art//etc/passwd"}},
        {"hero.atlas", "/etc/passwd", {}},
        {"fx/a/b.plist", "x/../../../../etc/passwd", {}},
        {"/srv/art/hero.atlas", "hero.png", {"/srv/art/hero.png", "hero.png"}},
        {"/srv/art/hero.atlas", "../hero.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " names " + c.name);
        engine::LogCapture::instance().clear();
        std::vector<std::string> names = FileUtils::namesWrittenIn(c.from, c.name);
        // Both sides are normalised so that the rows check the place reached, not the spelling:
        // art/./x/../hero.png equals art/hero.png.
        for (std::string& n : names) n = fs::path(n).lexically_normal().string();
        std::vector<std::string> want = c.names;
        for (std::string& n : want) n = fs::path(n).lexically_normal().string();
        EXPECT_EQ(names, want);
        // The refusal is logged exactly when no candidate is left; a row that loses one of two
        // stays silent.
        EXPECT_EQ(engine::LogCapture::instance().contains("leaves the asset folders; refused"), want.empty());
    }
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    TempDir dir;
    // Longer than the new contents, so overwriting in place without truncating would leave a tail
    // behind.
    std::string path = dir.write("out.bin", "old contents that are longer");
    std::string error;
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "new", 3, &error)) << error;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(FileUtils::readWholeFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 1);

    EXPECT_FALSE(FileUtils::writeFileAtomically(dir.str() + "/no/such/dir/f", "x", 1, &error));
    EXPECT_NE(error.find("/no/such/dir/f"), std::string::npos) << error;
}

TEST_F(FileUtilsTest, AtomicWriteNeverWritesThroughWhatSitsAtATemporaryName) {
    TempDir dir, outside;
    const std::string victim = outside.write("victim.txt", "keep me");
    std::string path = dir.write("settings.json", "old");
    // Links and a stale file at the names a temporary file was once given.
    fs::create_symlink(victim, dir.path / ".settings.json.tmp");
    // A write that opened either of these names would follow the link and overwrite victim.txt in
    // the other folder.
    fs::create_symlink(victim, dir.path / ".Image_Save.png.tmp");
    dir.write(".settings.json.tmp-stale", "half a fi");

    std::string error;
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "new", 3, &error)) << error;
    ASSERT_TRUE(FileUtils::writeFileAtomically((dir.path / "Image_Save.png").string(), "png", 3, &error)) << error;

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(FileUtils::readWholeFile(victim, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep me") << "the file the links point at is untouched";
    for (const char* name : {"settings.json", "Image_Save.png"}) {
        SCOPED_TRACE(name);
        // is_regular_file() follows links, so a link to victim.txt would pass it; this check rules
        // that out.
        EXPECT_FALSE(fs::is_symlink(dir.path / name));
        EXPECT_TRUE(fs::is_regular_file(dir.path / name));
    }
    // bytes still holds "keep me", so equality with "new" also needs readWholeFile() to replace
    // the buffer, not append.
    ASSERT_TRUE(FileUtils::readWholeFile(path, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
    EXPECT_TRUE(fs::is_symlink(dir.path / ".settings.json.tmp")) << "what was planted is left as it was";
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path)) ++entries;
    // The five are settings.json, Image_Save.png, the two links and the stale file.
    EXPECT_EQ(entries, 5) << "no temporary file of ours is left";
}

}  // namespace
