/*
 * Keeps one pose over shared data: the constructor builds bones, then slots, and fills both from
 * the set-up values. Slots get their attachments by name through setAttachment, which asks the
 * chosen skin and then the default one. Bone values reach skeleton space in updateWorldTransform,
 * and getBoundingBox measures from those world values, so it reflects the last update.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Reserved up front: bones point at their parents and slots at their bones.
    bones_.reserve(data_->bones().size());
    // A parent's index must be lower than the bone's own, as the reader guarantees, because the
    // parent has to exist in bones_ before its address is taken.
    for (const BoneData& bone : data_->bones()) {
        const Bone* parent = bone.parent >= 0 ? &bones_[std::size_t(bone.parent)] : nullptr;
        bones_.emplace_back(bone, parent);
    }
    slots_.reserve(data_->slots().size());
    for (const SlotData& slot : data_->slots()) slots_.emplace_back(slot, bones_[std::size_t(slot.bone)]);
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    for (Bone& bone : bones_)
        if (bone.getName() == name) return &bone;
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) {
    for (Slot& slot : slots_)
        if (slot.getName() == name) return &slot;
    return nullptr;
}

void Skeleton::updateWorldTransform() {
    // One forward pass is enough, since each parent stands before its children.
    for (Bone& bone : bones_) bone.updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].setColor(slots_[i].data().color);
        // The name is looked up again, so the skin chosen now decides what appears.
        setAttachment(int(i), slots_[i].data().attachmentName);
    }
}

bool Skeleton::setSkin(const std::string& name) {
    if (name.empty()) {
        skin_ = nullptr;
        return true;
    }
    const Skin* skin = data_->findSkin(name);
    if (!skin) return false;
    // Slots keep the attachments they already show until setAttachment or setSlotsToSetupPose
    // looks them up again.
    skin_ = skin;
    return true;
}

const Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (name.empty()) return nullptr;
    // A name missing from the chosen skin falls through to the default skin, so a skin may hold
    // only its differences.
    if (skin_)
        if (const Attachment* found = skin_->find(slotIndex, name)) return found;
    const Skin* fallback = data_->defaultSkin();
    return fallback ? fallback->find(slotIndex, name) : nullptr;
}

void Skeleton::setAttachment(int slotIndex, const std::string& name) {
    if (slotIndex < 0 || std::size_t(slotIndex) >= slots_.size()) return;
    slots_[std::size_t(slotIndex)].setAttachment(getAttachment(slotIndex, name));
}

Rect Skeleton::getBoundingBox() const {
    std::vector<Vec2> points;
    for (const Slot& slot : slots_)
        if (const Attachment* attachment = slot.getAttachment())
            attachment->worldVertices(slot.getBone(), bones_, points);
    if (points.empty()) return Rect(0, 0, 0, 0);
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (Vec2 p : points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
