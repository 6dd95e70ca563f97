#include "toolkit/SkeletonDataCache.h"

#include <algorithm>

#include "base/Log.h"
#include "io/UserDefault.h"
#include "scene/SkeletonNode.h"

using namespace engine;

SkeletonDataCache& SkeletonDataCache::getInstance() {
    static SkeletonDataCache cache;
    return cache;
}

std::string SkeletonDataCache::flagKey(const std::string& atlasFile) { return "SpineDataFlag_" + atlasFile; }

std::string SkeletonDataCache::indexKey(const std::string& atlasFile) { return "SpineDataIndexNumber_" + atlasFile; }

bool SkeletonDataCache::isValidSlot(int slot) { return slot >= 1 && slot < kSlotCount; }

SkeletonDataCache::Data SkeletonDataCache::slot(int slot) const {
    return isValidSlot(slot) ? mydata[slot].data : nullptr;
}

SkeletonDataCache::Data SkeletonDataCache::load(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    return load(jsonFile, atlasFile, scale, &SkeletonNode::loadFromFiles);
}

void SkeletonDataCache::install() {
    SkeletonNode::setDataProvider([](const std::string& json, const std::string& atlas, float scale) {
        return getInstance().load(json, atlas, scale);
    });
}

SkeletonDataCache::Data SkeletonDataCache::load(const std::string& jsonFile, const std::string& atlasFile, float scale,
                                                const Loader& loader) {
    // The atlas name is the key because every skeleton is built at scale 1; another scale
    // would not match the cached data, so it is read on its own.
    if (scale != 1.0f) return loader(jsonFile, atlasFile, scale);

    UserDefault* store = UserDefault::getInstance();
    if (store->getBoolForKey(flagKey(atlasFile))) {
        int idx = store->getIntegerForKey(indexKey(atlasFile));
        // The slot must hold this atlas's data from this run: a flag or slot number left over
        // from an interrupted run may point at nothing or at another atlas.
        if (isValidSlot(idx) && mydata[idx].data && mydata[idx].atlas == atlasFile) {
            log("%s Created From Cache Animations ", atlasFile.c_str());
            return mydata[idx].data;
        }
    }

    Data data = loader(jsonFile, atlasFile, scale);
    if (!data) return nullptr;  // an unreadable file is not recorded

    int idx = store->getIntegerForKey("SpineIndex");
    int record = store->getIntegerForKey("SpineResetData");
    if (!isValidSlot(idx) || record < kFirstRecord || record >= kRecordEnd) {
        log("%s not cached: slot %d or record %d out of range", atlasFile.c_str(), idx, record);
        return data;
    }
    store->setBoolForKey(flagKey(atlasFile), true);
    store->flush();
    mydata[idx] = Entry{data, atlasFile};
    store->setIntegerForKey(indexKey(atlasFile), idx);
    store->flush();
    store->setIntegerForKey("SpineIndex", idx + 1);
    store->flush();
    store->setStringForKey(std::to_string(record), atlasFile);
    store->flush();
    store->setIntegerForKey("SpineResetData", record + 1);
    store->flush();
    return data;
}

void SkeletonDataCache::startupReset() {
    mydata = {};
    UserDefault* store = UserDefault::getInstance();
    // The bound keeps a corrupt "SpineResetData" from running the loop for ever.
    for (int n = kFirstRecord; n < std::min(store->getIntegerForKey("SpineResetData"), kRecordEnd); ++n) {
        std::string atlas = store->getStringForKey(std::to_string(n));
        if (atlas.empty()) continue;
        store->setBoolForKey(flagKey(atlas), false);
        store->flush();
    }
    store->setIntegerForKey("SpineIndex", 1);
    store->flush();
    store->setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store->flush();
    store->setIntegerForKey("SpineResetData", kFirstRecord);
    store->flush();
}
