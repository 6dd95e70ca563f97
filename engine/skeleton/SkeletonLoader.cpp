/*
 * Reads an atlas, then the skeleton JSON resolved against it, through a replaceable reader.
 * loadSkeletonData checks the remembered failures first, calls load only for a combination not
 * among them, and adds the combination when load returns null. The reader and the failure set are
 * function-local statics, so callers share them for the whole run. Changing the reader clears the
 * set.
 */
#include "skeleton/SkeletonLoader.h"

#include <set>

#include "base/Log.h"
#include "io/FileUtils.h"

namespace engine {

namespace {
SkeletonFileReader& currentReader() {
    static SkeletonFileReader reader;
    return reader;
}

// The file pairs (and scales) that failed this run.
std::set<std::string>& failures() {
    static std::set<std::string> failed;
    return failed;
}

std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    const SkeletonFileReader& reader = currentReader();
    auto read = [&](const std::string& name) { return reader ? reader(name) : readSkeletonFile(name); };

    const std::optional<std::string> atlasText = read(atlasFile);
    std::string error;
    std::shared_ptr<const Atlas> atlas;
    // An unreadable file and a failed parse both leave `atlas` null with `error` filled, so one
    // check below reports either.
    if (!atlasText)
        error = atlasFile + ": cannot read the file";
    else
        atlas = Atlas::parse(*atlasText, atlasFile, error);
    if (!atlas) {
        engineLog(error);
        assertReport(false, "Error reading atlas file.");
        return nullptr;
    }

    const std::optional<std::string> jsonText = read(jsonFile);
    if (!jsonText) {
        engineLog(jsonFile + ": cannot read the file");
        assertReport(false, "Error reading skeleton data file.");
        return nullptr;
    }
    auto data = SkeletonData::parse(*jsonText, atlas, jsonFile, error, scale);
    if (!data) {
        assertReport(false, error.empty() ? "Error reading skeleton data file." : error);
        return nullptr;
    }
    return data;
}
}  // namespace

std::optional<std::string> readSkeletonFile(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    if (!name.empty() && !files->isFileExist(name)) {
        files->reportMissingAsset(name);
        return std::nullopt;
    }
    bool ok = false;
    std::string text = files->getStringFromFile(name, &ok);
    if (!ok) return std::nullopt;
    return text;
}

void setSkeletonFileReader(SkeletonFileReader reader) {
    currentReader() = std::move(reader);
    // A file the old reader could not supply may be readable through the new one.
    forgetSkeletonLoadFailures();
}

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale) {
    // The newlines keep neighbouring names apart: "ab" with "c" must not match "a" with "bc". A
    // scale of 0.5 ends the key as "0.500000".
    const std::string key = jsonFile + '\n' + atlasFile + '\n' + std::to_string(scale);
    if (failures().count(key)) return nullptr;  // reported once already
    auto data = load(jsonFile, atlasFile, scale);
    // Successes are not stored, so each successful call reads and parses again.
    if (!data) failures().insert(key);
    return data;
}

void forgetSkeletonLoadFailures() { failures().clear(); }

}  // namespace engine
