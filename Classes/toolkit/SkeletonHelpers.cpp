/*
 * Looks up names and lengths in a skeleton's data and changes or reads the live slots, bones and
 * tracks of one node. The exact-name helpers go through setSlotAlpha, while the fragment helpers
 * scan the data's slot list and then fetch each live slot by name. Each helper accepts a null
 * skeleton and then does nothing or returns 0, false or "NOTFOUND".
 */
#include "toolkit/SkeletonHelpers.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "base/Log.h"
#include "base/Random.h"
#include "scene/SkeletonNode.h"

using namespace engine;

namespace {

// Sets the alpha of one slot; a name the skeleton lacks is reported and ignored.
void setSlotAlpha(SkeletonNode* skeleton, const std::string& name, float alpha, const char* caller) {
    if (!skeleton) return;
    Slot* slot = skeleton->findSlot(name);
    if (!slot) {
        log("%s: no slot \"%s\"", caller, name.c_str());
        return;
    }
    // Only alpha is written; the slot's red, green and blue stay as they were.
    slot->getColor().a = alpha;
}

std::string lowerCase(std::string text) {
    // std::tolower accepts only unsigned char values and EOF, so a char that may be negative is
    // cast first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void HideSlot(SkeletonNode* skeleton, const std::string& slot) { setSlotAlpha(skeleton, slot, 0.0f, "HideSlot"); }

void ShowSlot(SkeletonNode* skeleton, const std::string& slot) { setSlotAlpha(skeleton, slot, 1.0f, "ShowSlot"); }

void HideSlotSubStr(SkeletonNode* skeleton, const std::string& fragment) {
    if (!skeleton) return;
    const auto& slots = skeleton->getSkeletonData()->slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        log("Slot %s", slots[i].name.c_str());
        log("Str %s", fragment.c_str());
        // The match is case-sensitive: "eye" finds "left_eye" but not "Eye_left". An empty
        // fragment matches every slot.
        if (slots[i].name.find(fragment) == std::string::npos) continue;
        // The list holds the slots' definitions; the colour to change belongs to the node's live
        // slot of the same name.
        if (Slot* slot = skeleton->findSlot(slots[i].name)) slot->getColor().a = 0.0f;
        log("Hidden %d", static_cast<int>(i));
    }
}

void ShowSlotSubStr(SkeletonNode* skeleton, const std::string& fragment) {
    if (!skeleton) return;
    const auto& slots = skeleton->getSkeletonData()->slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name.find(fragment) == std::string::npos) continue;
        // Sets full alpha instead of bringing back an earlier value, so a slot that was at 0.5
        // before hiding comes back at 1.
        if (Slot* slot = skeleton->findSlot(slots[i].name)) slot->getColor().a = 1.0f;
        log("show %d", static_cast<int>(i));
    }
}

float GetAnimationDuration(SkeletonNode* skeleton, const std::string& name) {
    if (!skeleton) return 0.0f;
    const SkeletonAnimation* animation = skeleton->getSkeletonData()->findAnimation(name);
    return animation ? animation->duration() : 0.0f;
}

bool CompareRunningAnimation(SkeletonNode* skeleton, const std::string& name) {
    if (!skeleton) return false;
    TrackEntry* current = skeleton->getCurrent(0);
    // An empty track 0 has no entry, which counts as not playing.
    return current && current->getAnimationName() == name;
}

std::string GetRandomTapAnimation(SkeletonNode* skeleton) {
    if (!skeleton) return "NOTFOUND";
    // Holds pointers to names inside the skeleton's data, so only the chosen name is copied, on
    // return.
    std::vector<const std::string*> taps;
    for (const auto& animation : skeleton->getSkeletonData()->animations())
        if (lowerCase(animation.name()).find("tap") != std::string::npos) taps.push_back(&animation.name());
    if (taps.empty()) return "NOTFOUND";
    // The empty case has already returned, so the divisor is at least 1. With three matches, a
    // draw of 7 gives index 1.
    const std::uint32_t r = random32() % static_cast<std::uint32_t>(taps.size());
    // The index is kept as the node's user data, a number rather than a pointer; nothing reads it.
    skeleton->setUserData(reinterpret_cast<void*>(static_cast<std::uintptr_t>(r)));
    return *taps[r];
}

void PrintAllAnimation(SkeletonNode* skeleton) {
    if (!skeleton) return;
    for (const auto& animation : skeleton->getSkeletonData()->animations())
        log("%s,%f", animation.name().c_str(), animation.duration());
}

void PrintAllSlots(SkeletonNode* skeleton) {
    if (!skeleton) return;
    for (const auto& slot : skeleton->getSkeletonData()->slots()) log("%s", slot.name.c_str());
}

void PrintAllBones(SkeletonNode* skeleton) {
    if (!skeleton) return;
    for (const auto& bone : skeleton->getSkeletonData()->bones()) log("%s", bone.name.c_str());
}

void PrintAllBonesPosition(SkeletonNode* skeleton) {
    if (!skeleton) return;
    // Names come from the data, positions from the live bones, so the log shows the pose at the
    // time of the call.
    for (const auto& data : skeleton->getSkeletonData()->bones())
        if (Bone* bone = skeleton->findBone(data.name)) log("X:%f,Y:%f", bone->getWorldX(), bone->getWorldY());
}
