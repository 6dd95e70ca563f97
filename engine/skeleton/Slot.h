#pragma once
#include <string>

#include "base/Color.h"
#include "skeleton/Attachment.h"
#include "skeleton/Bone.h"
#include "skeleton/SlotData.h"

namespace engine {

/// A live slot: its colour (writable; alpha 0 hides what it shows) and its current attachment.
class Slot {
public:
    /// A slot on `bone` with the set-up colour and no attachment yet.
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone), color_(data.color) {}

    /// The set-up data.
    const SlotData& data() const { return *data_; }
    /// The slot's name.
    const std::string& getName() const { return data_->name; }
    /// The bone the slot hangs on.
    Bone& getBone() { return *bone_; }
    /// The bone the slot hangs on.
    const Bone& getBone() const { return *bone_; }

    /// The colour, components 0..1, writable in place.
    Color4F& getColor() { return color_; }
    /// The colour, components 0..1.
    const Color4F& getColor() const { return color_; }
    /// Replaces the colour.
    void setColor(const Color4F& color) { color_ = color; }

    /// The attachment shown, or null.
    const Attachment* getAttachment() const { return attachment_; }
    /// Shows `attachment` (null for none); it must belong to the skeleton's data.
    void setAttachment(const Attachment* attachment) { attachment_ = attachment; }

private:
    const SlotData* data_;
    Bone* bone_;
    Color4F color_;
    const Attachment* attachment_ = nullptr;
};

}  // namespace engine
