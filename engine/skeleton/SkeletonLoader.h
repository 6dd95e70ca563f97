#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "skeleton/SkeletonData.h"

namespace engine {

/// Reads a whole file by name; nullopt when it cannot be read.
using SkeletonFileReader = std::function<std::optional<std::string>(const std::string&)>;

/// Reads the asset `name` through the asset folders (absolute paths as given); a name no folder
/// has is reported as a missing asset. Nullopt when it cannot be read.
std::optional<std::string> readSkeletonFile(const std::string& name);
/// Chooses how the loader reads files (an empty function restores readSkeletonFile); the
/// failures remembered so far are forgotten.
void setSkeletonFileReader(SkeletonFileReader reader);
/// Reads `atlasFile` and `jsonFile` and parses them. On failure reports through the assertion
/// report ("Error reading atlas file.", "Error reading skeleton data file.", or the skeleton
/// reader's own error naming the file), logs the details, and returns null. A failure is
/// remembered for the run: the same files at the same scale then fail quietly, unread.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale = 1.0f);
/// Forgets the remembered failures (a new run, or files that changed).
void forgetSkeletonLoadFailures();

}  // namespace engine
