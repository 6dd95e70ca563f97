// The language table, the text table and the language chooser popup.
#include "startup_fixture.h"

#include "io/PlistReader.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/Scene.h"
#include "toolkit/LanguageSelection.h"
#include "toolkit/MultiLanguage.h"

using namespace engine;

namespace startup_test {
namespace {

// Adds nothing to the shared fixture but a suite name. Nothing is booted in advance, so each test
// chooses its own boot, and the tests of the code table and the shipped file do without one.
class LanguageTest : public StartupTest {};

TEST_F(LanguageTest, DeviceCodesMapByTheTableWithTheBlankEntriesNeverMatching) {
    // Matching is exact: "FR" and "fr-FR" are not "fr" and fall to 13, the index of English. The
    // table's entry for Croatian has a leading space, so " hr" finds 22 while "hr" falls back.
    // "ad" shows that 0 is a real index and not a sign of failure.
    const std::pair<const char*, int> cases[] = {
        {"fr", 19}, {"ja", 26}, {"zh", 54}, {"en", 13}, {"pt", 38}, {"ad", 0},  {"hr", 13},
        {"lv", 13}, {"th", 13}, {" hr", 22}, {"xx", 13}, {"", 13},  {"FR", 13}, {"fr-FR", 13},
    };
    for (const auto& [code, index] : cases) EXPECT_EQ(MultiLanguage::languageIndexForCode(code), index) << code;
    // 55 codes give the indexes 0 to 54, and "zh" above is the last.
    EXPECT_EQ(MultiLanguage::codes().size(), 55u);
}

TEST_F(LanguageTest, LookupsReadPositionThirteenAndKeepTheStoredChoice) {
    // The choice has to be in the store before the launch reads it, so a bare boot writes and
    // flushes it first.
    bootBare("de");
    store()->setBoolForKey("IsLocalAppLanguage", true);
    store()->setIntegerForKey("MyMultiLanguageID", 19);
    store()->flush();
    launch("de");

    // The text is the English one although LanguageID is 19: the lookup takes position 13 of the
    // array and does not follow the chosen language.
    EXPECT_EQ(ZemMultiLanguageString("Play"), "Play");
    EXPECT_EQ(LanguageID, 19);

    LogCapture::instance().clear();
    EXPECT_EQ(ZemMultiLanguageString("No such key"), "");
    EXPECT_TRUE(LogCapture::instance().contains("No such key"));

    // A hand-made table with a short array and a value that is not an array.
    Value table = Value::dict();
    // Two elements, so position 13 does not exist; the lookup must give an empty text and log the
    // key, not read past the end.
    table.set("Short", Value(Value::ArrayType{Value("a"), Value("b")}));
    table.set("Plain", Value("text"));
    towerPositions = table;
    LogCapture::instance().clear();
    EXPECT_EQ(ZemMultiLanguageString("Short"), "");
    EXPECT_TRUE(LogCapture::instance().contains("Short"));
    EXPECT_EQ(ZemMultiLanguageString("Plain"), "");
}

TEST_F(LanguageTest, AnUnreadableTextTableIsEmptyAndItsFileIsNamedAsAnError) {
    const std::pair<const char*, const char*> cases[] = {
        {"not XML", "<plist><dict><key>Play</key>"},
        {"a list, not a table", "<plist version=\"1.0\"><array><string>Play</string></array></plist>"},
    };
    for (const auto& [what, text] : cases) {
        // A bare boot leaves the text table to the explicit loadTextTable call below. It comes
        // before the search path is added, because a boot drops added paths.
        bootBare();
        const std::string dir = driver().dataDir() + "/bad-table";
        std::filesystem::create_directories(dir);
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before it is read.
        std::ofstream(dir + "/MultiLanguage.plist") << text;
        // The asset pack has a MultiLanguage.plist too; the bad file has to be found ahead of it
        // for the test to mean anything.
        FileUtils::getInstance()->addSearchPath(dir, true);
        LogCapture::instance().clear();

        EXPECT_FALSE(MultiLanguage::loadTextTable()) << what;
        EXPECT_EQ(ZemMultiLanguageString("Play"), "") << what;
        bool named = false;
        for (const auto& line : LogCapture::instance().lines())
            named = named || (line.kind == LogLine::Kind::Engine && line.text.find("MultiLanguage.plist") != std::string::npos);
        EXPECT_TRUE(named) << what << ": the runner shows engine errors, so the file must be named in one";
    }
}

TEST_F(LanguageTest, EveryKeyOfTheShippedTableHasATextForEveryLanguage) {
    std::string error;
    auto table = PlistReader::readFile(std::string(MOONCLINIC_ASSETS) + "/MultiLanguage.plist", &error);
    ASSERT_TRUE(table) << error;
    // An empty table would pass the loop below without checking anything.
    ASSERT_GT(table->size(), 0u);
    for (const auto& [key, translations] : table->asDict()) {
        // One text for each of the 55 language codes, so any index from 0 to 54 finds an entry.
        EXPECT_EQ(translations.size(), 55u) << key;
        for (const auto& text : translations.asArray()) EXPECT_FALSE(text.asString().empty()) << key;
    }
}

class ChooserTest : public StartupTest {
protected:
    // Launches in Japanese, so that a stored choice can later be told from the device's language,
    // and replaces the first scene with the chooser. The frame after replaceScene makes the new
    // scene the running one. The cast relies on the chooser being the scene's first child.
    void SetUp() override {
        StartupTest::SetUp();
        launch("ja");
        driver().frames(1);
        Scene* scene = LanguageSelection::createScene();
        director()->replaceScene(scene);
        driver().frames(1);
        chooser = static_cast<LanguageSelection*>(scene->getChildren().front().get());
        host()->clearCalls();
    }
    /// A tap on the centre of `item`.
    void tapItem(Node* item) { driver().tap(item->getParent()->convertToWorldSpace(item->getPosition())); }

    // Not owned: the scene keeps it alive. Tests must not use it once the 0.3 s have passed and
    // the popup has gone.
    LanguageSelection* chooser = nullptr;
};

TEST_F(ChooserTest, ALanguageTapStoresTheChoiceTellsTheHostAndLeaves) {
    ASSERT_NE(chooser->languageButtons[1], nullptr);
    tapItem(chooser->languageButtons[1]);
    // The choice takes effect at the tap itself; only leaving the scene waits for the 0.3 s.
    EXPECT_EQ(LanguageID, 19);
    EXPECT_TRUE(isLanguageByDevice);
    EXPECT_EQ(argsOf("call_multilang"), std::vector<std::string>{"19"});
    EXPECT_EQ(driver().traceOf("sound").size(), 1u);

    // A second tap within the 0.3 s changes nothing.
    tapItem(chooser->languageButtons[0]);
    EXPECT_EQ(LanguageID, 19);
    EXPECT_EQ(argsOf("call_multilang").size(), 1u);

    driver().advance(0.3);
    EXPECT_EQ(driver().runningSceneClass(), "HelloWorld");

    // The next launch takes the stored choice over the device's Japanese.
    launch("ja");
    EXPECT_EQ(LanguageID, 19);
}

TEST_F(ChooserTest, TheCloseButtonRemovesThePopupAndLeavesTheSettingsAlone) {
    tapItem(chooser->closeButton);
    // The popup is still in place right after the tap and goes when the 0.3 s are over.
    EXPECT_NE(chooser->getParent(), nullptr);
    driver().advance(0.3);
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
    EXPECT_EQ(host()->callsOf("showMore").size(), 1u);
    EXPECT_TRUE(host()->callsOf("mainScreenTrue").empty());
    // Closing is not choosing: no choice is stored and the host hears of no language.
    EXPECT_FALSE(store()->hasKey("IsLocalAppLanguage"));
    EXPECT_TRUE(host()->callsOf("call_multilang").empty());
}

TEST_F(ChooserTest, TheDimmingBackgroundSwallowsTapsBesideTheButtons) {
    ASSERT_NE(chooser->backgroundItem, nullptr);
    EXPECT_FALSE(chooser->backgroundItem->hasCallback());
    driver().tap(Vec2(60, 60));
    // The menu is still enabled and no sound was played, so the tap reached no language button.
    EXPECT_TRUE(chooser->languageMenu->isEnabled());
    EXPECT_TRUE(driver().traceOf("sound").empty());
}

}  // namespace
}  // namespace startup_test
