#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "skeleton/SkeletonData.h"

/// Parsed skeleton data kept per atlas for the run, so each skeleton and atlas file is read
/// once however often a scene that uses it opens. The bookkeeping (flags, slot numbers and the
/// records of this run's atlases) lives in the settings store, so the launch resets it.
///
/// Slots 1 to 199 hold data; a slot number outside that range, or a record number outside
/// 1000 to 1199, read from the store makes the load a miss whose data the caller owns alone.
class SkeletonDataCache {
public:
    /// Shared parsed data; the cache keeps a reference to what it stores until the process ends.
    using Data = std::shared_ptr<const engine::SkeletonData>;
    /// Reads and parses a skeleton file with its atlas; null when either cannot be read.
    using Loader = std::function<Data(const std::string& jsonFile, const std::string& atlasFile, float scale)>;

    /// Size of the slot table; slot 0 is never used.
    static constexpr int kSlotCount = 200;
    /// The first record number.
    static constexpr int kFirstRecord = 1000;
    /// Record numbers end below this: no more records can exist than slots.
    static constexpr int kRecordEnd = kFirstRecord + kSlotCount;

    /// The cache of the process.
    static SkeletonDataCache& getInstance();

    /// The data for a skeleton node: the cached data of `atlasFile` when this run stored it,
    /// else a fresh read through `loader`, stored when a slot is free. Null when unreadable.
    Data load(const std::string& jsonFile, const std::string& atlasFile, float scale, const Loader& loader);
    /// As load, reading files through the skeleton node's own loader.
    Data load(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
    /// Makes the cache the data provider of every skeleton node created from files.
    static void install();

    /// The launch's reset: forgets this run's table, clears the flags the last run recorded
    /// and restarts the slot and record numbers.
    void startupReset();
    /// The data in `slot`, or null (out of range or empty).
    Data slot(int slot) const;

    /// The settings key of an atlas's cached flag.
    static std::string flagKey(const std::string& atlasFile);
    /// The settings key of an atlas's slot number.
    static std::string indexKey(const std::string& atlasFile);
    /// Whether `slot` may index the table (1 to 199).
    static bool isValidSlot(int slot);

private:
    SkeletonDataCache() = default;

    struct Entry {
        Data data;
        std::string atlas;
    };
    std::array<Entry, kSlotCount> mydata{};
};
