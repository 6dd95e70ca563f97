/*
 * Samples sorted keyframes at a given time and writes the result into a live bone or slot. apply
 * asks sample for up to four numbers, then combines them with the set-up pose: rotation,
 * translation and shear are added, scale is multiplied, and colour replaces the slot's own.
 * Attachment names cannot be blended, so apply looks up their key itself. Both binary searches
 * depend on the order the constructor establishes.
 */
#include "skeleton/Timeline.h"

#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace engine {

namespace {
// The signed difference between two angles, folded into -180..180 (the short way round).
double shortAngle(double delta) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10 and -190 becomes 170.
    delta = std::fmod(delta, 360.0);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    return delta;
}
}  // namespace

Timeline::Timeline(Property property, int target, std::vector<Keyframe> keys)
    : property_(property), target_(target), keys_(std::move(keys)) {
    // Keys with equal times keep their given order, and the searches step past them together, so
    // the last one given wins.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

bool Timeline::sample(double time, float out[4]) const {
    if (keys_.empty() || time < keys_.front().time) return false;
    // The last key at or before `time`.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](double t, const Keyframe& key) { return t < key.time; });
    // The early return ensures that the first key is not after `time`, so `next` is past the
    // beginning and `next - 1` exists.
    const Keyframe& key = *(next - 1);
    if (next == keys_.end() || property_ == Property::SlotAttachment) {
        std::copy(std::begin(key.values), std::end(key.values), out);
        return true;
    }
    const double span = double(next->time) - key.time;
    // With keys at 1 and 3, time 1.5 gives the curve 0.25.
    const double fraction = key.curve.apply(span > 0 ? (time - key.time) / span : 1.0);
    for (int i = 0; i < 4; ++i) {
        double delta = double(next->values[i]) - key.values[i];
        // From 350 to 10 the raw difference is -340, folded to 20, so halfway is 360 and not 180.
        if (property_ == Property::BoneRotate) delta = shortAngle(delta);
        out[i] = float(key.values[i] + delta * fraction);
    }
    return true;
}

void Timeline::apply(Skeleton& skeleton, double time, bool setupBeforeFirstKey) const {
    float v[4];
    // `v` is filled only when this is true, so each use below is guarded by `keyed`.
    const bool keyed = sample(time, v);
    if (!keyed && !setupBeforeFirstKey) return;

    const bool boneProperty = property_ == Property::BoneRotate || property_ == Property::BoneTranslate ||
                              property_ == Property::BoneScale || property_ == Property::BoneShear;
    if (boneProperty) {
        auto bones = skeleton.bones();
        if (target_ < 0 || std::size_t(target_) >= bones.size()) return;
        Bone& bone = bones[std::size_t(target_)];
        const BoneData& setup = bone.data();
        switch (property_) {
            case Property::BoneRotate:
                bone.setRotation(keyed ? setup.rotation + v[0] : setup.rotation);
                break;
            case Property::BoneTranslate:
                bone.setX(keyed ? setup.x + v[0] : setup.x);
                bone.setY(keyed ? setup.y + v[1] : setup.y);
                break;
            case Property::BoneScale:
                bone.setScaleX(keyed ? setup.scaleX * v[0] : setup.scaleX);
                bone.setScaleY(keyed ? setup.scaleY * v[1] : setup.scaleY);
                break;
            case Property::BoneShear:
                bone.setShearX(keyed ? setup.shearX + v[0] : setup.shearX);
                bone.setShearY(keyed ? setup.shearY + v[1] : setup.shearY);
                break;
            default:
                break;
        }
        return;
    }

    auto slots = skeleton.slots();
    if (target_ < 0 || std::size_t(target_) >= slots.size()) return;
    Slot& slot = slots[std::size_t(target_)];
    if (property_ == Property::SlotColor) {
        slot.setColor(keyed ? Color4F(v[0], v[1], v[2], v[3]) : slot.data().color);
        return;
    }
    // Attachment keys hold their name until the next key.
    if (!keyed) {
        skeleton.setAttachment(target_, slot.data().attachmentName);
        return;
    }
    // sample succeeded, so a key at or before `time` exists here too.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](double t, const Keyframe& key) { return t < key.time; });
    const Keyframe& key = *(next - 1);
    skeleton.setAttachment(target_, key.hasAttachment ? key.attachment : std::string());
}

}  // namespace engine
