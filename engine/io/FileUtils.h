#pragma once
#include <cstdint>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/Recording.h"

namespace engine {

/// Finds and reads asset files through an ordered list of asset folders, owns the writable
/// folder, and collects the missing-asset reports of the whole engine.
///
/// Names are taken verbatim (spaces, quotes, parentheses, subfolders). A name starting with
/// "/" is an absolute path and is read as given; any other name is looked up in each search
/// path in order. With no search path, only absolute names are found.
class FileUtils {
public:
    /// The one instance of the process.
    static FileUtils* getInstance();

    /// Replaces the asset folders; each gets a trailing "/" if it lacks one.
    void setSearchPaths(const std::vector<std::string>& paths);
    /// Adds one asset folder at the end of the list (or at the front when `front`).
    void addSearchPath(const std::string& path, bool front = false);
    /// The asset folders in search order, each ending in "/".
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// Whether `name` is an absolute path (starts with "/").
    static bool isAbsolutePath(const std::string& name);
    /// The path of the first regular file called `name` in the search paths; "" when absent.
    std::string fullPathForFilename(const std::string& name) const;
    /// Whether some asset folder (or the absolute path) has a regular file called `name`.
    bool isFileExist(const std::string& name) const;

    /// Whether the relative name `name` stays inside the folder it is looked up in: not absolute,
    /// and no ".." climbs above that folder.
    static bool staysInside(const std::string& name);
    /// The names under which a file named `name` inside the asset file `from` (an atlas page, a
    /// particle texture) is looked for: beside `from` first, then through the asset folders.
    /// Only names that stay inside the asset folders are given (beside an absolute `from`: inside
    /// its folder); when none does, the empty list, and a log line says the name is refused.
    static std::vector<std::string> namesWrittenIn(const std::string& from, const std::string& name);

    /// The bytes of `name`; empty (and `*ok` false) when it cannot be found or read.
    std::vector<std::uint8_t> getDataFromFile(const std::string& name, bool* ok = nullptr);
    /// The contents of `name` as text; "" (and `*ok` false) when it cannot be found or read.
    std::string getStringFromFile(const std::string& name, bool* ok = nullptr);

    /// The folder for settings and saved pictures; always ends in "/". Unless set, a folder of
    /// this process under the temporary directory ("moonclinic-data-PID/").
    std::string getWritablePath();
    /// Uses `dir` as the writable folder, creating it; false when it cannot be created.
    bool setWritablePath(const std::string& dir);

    /// How many successful reads of `name` (resolved like a read) happened since the last reset.
    int readCount(const std::string& name) const;
    /// Forgets every read counter.
    void resetReadCounts() { readCounts_.clear(); }

    /// Logs "missing asset: NAME", records the name and tells the listeners.
    void reportMissingAsset(const std::string& name);
    /// Every name reported missing since the last clear, in order (repeats included).
    const Recording<std::string>& missingAssets() const { return missingAssets_; }
    /// Forgets the recorded missing assets.
    void clearMissingAssets() { missingAssets_.clear(); }
    /// Adds a listener called with each missing name; returns its id.
    int addMissingAssetListener(std::function<void(const std::string&)> listener);
    /// Removes the listener with that id (unknown ids are ignored).
    void removeMissingAssetListener(int id);

    /// Back to the start state: no search paths, default writable folder, no counters,
    /// no missing assets, no listeners.
    void reset();

    /// Writes `bytes` to `path` through a temporary file in the same folder, fsync and rename,
    /// so the file holds either the old or the new contents. The temporary file is created anew
    /// under a unique name (never opened through a link or over a file found there). False
    /// (with `*error`) on failure.
    static bool writeFileAtomically(const std::string& path, const void* bytes, std::size_t size,
                                    std::string* error = nullptr);
    /// Reads a whole file from a plain path (no search); false when it cannot be read, or when
    /// it holds more than `limit` bytes (then `*tooLarge` is set and nothing is read).
    static bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& out,
                              std::size_t limit = SIZE_MAX, bool* tooLarge = nullptr);

private:
    FileUtils() = default;

    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::map<std::string, int> readCounts_;
    Recording<std::string> missingAssets_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> missingListeners_;
    int nextListenerId_ = 1;
};

}  // namespace engine
