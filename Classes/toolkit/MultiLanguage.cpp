/*
 * Works out the current language index and looks up texts by key. A valid choice stored by the
 * language chooser wins over the device's language. loadTextTable must have filled towerPositions
 * before a lookup can find anything, and each lookup also refreshes LanguageID.
 */
#include "toolkit/MultiLanguage.h"

#include "toolkit/AppServices.h"
#include "core/Globals.h"
#include "base/Log.h"
#include "host/Host.h"
#include "io/PlistReader.h"
#include "io/UserDefault.h"

using namespace engine;

// A code's position is its identity: the index is saved in the user defaults and repeated in the
// chooser and the loading titles. Inserting or sorting entries would change what stored numbers
// mean.
const std::array<const char*, MultiLanguage::kLanguageCount>& MultiLanguage::codes() {
    static const std::array<const char*, kLanguageCount> table = {
        "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en",
        "eo", "es", "et", "fa", "fi", "fr", "he", "hi", " hr", "hu", "id", "it", "ja", "ka",
        "kn", "ko", "lt", " lv", "mk", "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru",
        "sk", "sl", "sq", "sr", "sv", "ta", "te", " th", "tr", "uk", "ur", "vi", "zh"};
    return table;
}

int MultiLanguage::languageIndexForCode(const std::string& code) {
    const auto& table = codes();
    for (int i = 0; i < kLanguageCount; ++i)
        if (code == table[i]) return i;
    return kDefaultIndex;
}

int MultiLanguage::chooseLanguageID() {
    UserDefault* store = UserDefault::getInstance();
    if (store->getBoolForKey("IsLocalAppLanguage")) {
        int stored = store->getIntegerForKey("MyMultiLanguageID");
        // A stored 54 is accepted; 55 or -1 falls through to the device language.
        if (stored >= 0 && stored < kLanguageCount) return stored;
        log("MyMultiLanguageID %d is no language index: the device language is used", stored);
    }
    AppServices* app = AppServices::get();
    // Without an application object the host's language code is mapped here instead.
    return app ? app->getCurrentLanguageID() : languageIndexForCode(Host::get().deviceLanguageCode());
}

bool MultiLanguage::loadTextTable() {
    std::string error;
    auto table = PlistReader::readFile(kTableFile, &error);
    if (!table || !table->isDict()) {
        // The reader reports a file it cannot read; a readable one of the wrong shape is ours to name.
        if (table) engineLog(std::string(kTableFile) + ": not a text table (the root is not a dictionary)");
        log("%s: text table not loaded: %s", kTableFile, table ? "the root is not a dictionary" : error.c_str());
        // An empty dictionary replaces any earlier table, so later lookups miss and return "".
        towerPositions = Value::dict();
        return false;
    }
    towerPositions = std::move(*table);
    return true;
}

std::string ZemMultiLanguageString(const std::string& key) {
    // This runs before the checks, so LanguageID is refreshed even when the key has no text.
    LanguageID = MultiLanguage::chooseLanguageID();
    const Value* translations = towerPositions.find(key);
    if (!translations || !translations->isArray()) {
        log("ZemMultiLanguageString: no text for key \"%s\"", key.c_str());
        return "";
    }
    // An array of 13 ends at index 12 and is refused; 14 entries are enough.
    if (translations->size() <= MultiLanguage::kTextColumn) {
        log("ZemMultiLanguageString: key \"%s\" has %zu translations, fewer than %zu", key.c_str(),
            translations->size(), MultiLanguage::kTextColumn + 1);
        return "";
    }
    return (*translations)[MultiLanguage::kTextColumn].asString();
}
