#pragma once
#include <array>
#include <string>

/// The language index and the text table: 55 two-letter codes mapped to indices, the stored
/// choice of the language chooser, and "MultiLanguage.plist" as a table of translations.
class MultiLanguage {
public:
    /// The number of entries of the language table.
    static constexpr int kLanguageCount = 55;
    /// The index a device code that matches no entry gets ("en").
    static constexpr int kDefaultIndex = 13;
    /// The translation every lookup reads.
    static constexpr std::size_t kTextColumn = 13;
    /// The file of the text table.
    static constexpr const char* kTableFile = "MultiLanguage.plist";

    /// The language codes by index. Three entries carry a leading blank and so match no device.
    static const std::array<const char*, kLanguageCount>& codes();
    /// The first index whose code equals `code` as a whole string, else 13.
    static int languageIndexForCode(const std::string& code);
    /// The stored choice when "IsLocalAppLanguage" is set (and names a language), else the
    /// application's device index.
    static int chooseLanguageID();
    /// Reads the text table into `towerPositions`; false (with a log line) when it is unreadable.
    static bool loadTextTable();
};

/// Refreshes `LanguageID` and returns the translation at position 13 of `key`'s array;
/// "" (with a log line) for a key the table lacks or an array with fewer than 14 strings.
std::string ZemMultiLanguageString(const std::string& key);
