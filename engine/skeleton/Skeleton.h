#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Slot.h"

namespace engine {

/// One live pose of a skeleton: bones and slots over shared, immutable data.
/// After changing local values (or applying animations) call updateWorldTransform().
class Skeleton {
public:
    /// A skeleton in its set-up pose with world transforms computed; `data` must not be null.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    /// The shared data.
    const SkeletonData& data() const { return *data_; }
    /// The shared data, as a handle.
    const std::shared_ptr<const SkeletonData>& dataHandle() const { return data_; }

    /// Bones in data order (parents first).
    std::span<Bone> bones() { return bones_; }
    /// Bones in data order (parents first).
    std::span<const Bone> bones() const { return bones_; }
    /// Slots in set-up draw order.
    std::span<Slot> slots() { return slots_; }
    /// Slots in set-up draw order.
    std::span<const Slot> slots() const { return slots_; }
    /// The first bone called `name`, or null.
    Bone* findBone(const std::string& name);
    /// The first slot called `name`, or null.
    Slot* findSlot(const std::string& name);

    /// Recomputes every bone's world transform, parents first.
    void updateWorldTransform();
    /// Puts bones and slots back to the set-up pose.
    void setToSetupPose();
    /// Puts every bone's local values back to the set-up pose.
    void setBonesToSetupPose();
    /// Puts every slot's colour and attachment back to the set-up state.
    void setSlotsToSetupPose();

    /// Chooses the skin looked in before "default"; an empty name leaves only "default". False when unknown.
    bool setSkin(const std::string& name);
    /// The attachment `name` for slot `slotIndex` from the chosen skin, then "default"; null when none.
    const Attachment* getAttachment(int slotIndex, const std::string& name) const;
    /// Shows attachment `name` on slot `slotIndex` (empty or unknown name: nothing shown).
    void setAttachment(int slotIndex, const std::string& name);

    /// The axis-aligned box, in skeleton space, of the current pose's region and mesh outlines of
    /// every slot that shows one (colour not considered); an empty box at (0, 0) when there is none.
    Rect getBoundingBox() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    const Skin* skin_ = nullptr;
};

}  // namespace engine
