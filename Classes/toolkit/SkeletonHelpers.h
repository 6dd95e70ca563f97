#pragma once
#include <string>

#include "scene/SkeletonNode.h"

// Helpers over a skeleton node: hide and show parts of a character by slot name or name
// fragment, time a step by an animation's length, and list a skeleton in the developer log.
// A hidden slot has colour alpha 0, a shown one alpha 1. A slot name the skeleton lacks is
// ignored with a log line.

/// Gives the slot `slot` alpha 0.
void HideSlot(engine::SkeletonNode* skeleton, const std::string& slot);
/// Gives the slot `slot` alpha 1.
void ShowSlot(engine::SkeletonNode* skeleton, const std::string& slot);
/// Gives alpha 0 to every slot whose name contains `fragment`, logging each slot looked at.
void HideSlotSubStr(engine::SkeletonNode* skeleton, const std::string& fragment);
/// Gives alpha 1 to every slot whose name contains `fragment`.
void ShowSlotSubStr(engine::SkeletonNode* skeleton, const std::string& fragment);
/// Seconds of the first animation called exactly `name`; 0 when there is none.
float GetAnimationDuration(engine::SkeletonNode* skeleton, const std::string& name);
/// Whether track 0 currently plays the animation `name` (queued entries do not count).
bool CompareRunningAnimation(engine::SkeletonNode* skeleton, const std::string& name);
/// A random animation whose name contains "tap" in any letter case, or "NOTFOUND"; the index
/// picked is kept in the node's user data.
std::string GetRandomTapAnimation(engine::SkeletonNode* skeleton);
/// Logs "name,duration" for each animation.
void PrintAllAnimation(engine::SkeletonNode* skeleton);
/// Logs each slot's name.
void PrintAllSlots(engine::SkeletonNode* skeleton);
/// Logs each bone's name.
void PrintAllBones(engine::SkeletonNode* skeleton);
/// Logs each bone's world position.
void PrintAllBonesPosition(engine::SkeletonNode* skeleton);
