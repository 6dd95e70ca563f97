#pragma once
#include <memory>
#include <string>
#include <vector>

#include "skeleton/SkeletonAnimation.h"
#include "skeleton/Atlas.h"
#include "skeleton/BoneData.h"
#include "skeleton/Skin.h"
#include "skeleton/SlotData.h"

namespace engine {

/// A parsed skeleton file: bones, slots, skins and animations in file order. Immutable once
/// parsed and shared by every skeleton built from it.
class SkeletonData {
public:
    /// Parses skeleton JSON. Attachments take their regions from `atlas` when given; lengths and
    /// translations are multiplied by `scale`. `name` labels errors. Null on error, with `error` set.
    static std::shared_ptr<const SkeletonData> parse(const std::string& jsonText, std::shared_ptr<const Atlas> atlas,
                                                     const std::string& name, std::string& error,
                                                     float scale = 1.0f);

    /// The name given to parse (usually the file name).
    const std::string& name() const { return name_; }
    /// The exporter version written in the file ("" when absent).
    const std::string& version() const { return version_; }
    /// The atlas the attachments were resolved against, or null.
    const std::shared_ptr<const Atlas>& atlas() const { return atlas_; }

    /// Bones, parents first.
    const std::vector<BoneData>& bones() const { return bones_; }
    /// Slots in set-up draw order.
    const std::vector<SlotData>& slots() const { return slots_; }
    /// Skins in file order.
    const std::vector<Skin>& skins() const { return skins_; }
    /// Animations in file order.
    const std::vector<SkeletonAnimation>& animations() const { return animations_; }

    /// Index of the first bone called `name`, or -1.
    int findBoneIndex(const std::string& name) const;
    /// Index of the first slot called `name`, or -1.
    int findSlotIndex(const std::string& name) const;
    /// The first skin called `name`, or null.
    const Skin* findSkin(const std::string& name) const;
    /// The skin called "default", or null.
    const Skin* defaultSkin() const { return findSkin("default"); }
    /// The first animation called `name` (exact, case-sensitive), or null.
    const SkeletonAnimation* findAnimation(const std::string& name) const;

private:
    friend class SkeletonJsonReader;
    SkeletonData() = default;

    std::string name_;
    std::string version_;
    std::shared_ptr<const Atlas> atlas_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Skin> skins_;
    std::vector<SkeletonAnimation> animations_;
};

}  // namespace engine
