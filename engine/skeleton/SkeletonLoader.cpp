#include "skeleton/SkeletonLoader.h"

#include <fstream>
#include <sstream>

#include "base/Log.h"

namespace engine {

namespace {
SkeletonFileReader& currentReader() {
    static SkeletonFileReader reader;
    return reader;
}
}  // namespace

std::optional<std::string> readSkeletonFileDirect(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return contents.str();
}

void setSkeletonFileReader(SkeletonFileReader reader) { currentReader() = std::move(reader); }

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale) {
    const SkeletonFileReader& reader = currentReader();
    auto read = [&](const std::string& path) { return reader ? reader(path) : readSkeletonFileDirect(path); };

    const std::optional<std::string> atlasText = read(atlasFile);
    std::string error;
    std::shared_ptr<const Atlas> atlas;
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

}  // namespace engine
