#pragma once
#include <string>

namespace engine {

/// What a bone takes from its parent's world transform.
enum class BoneInherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

/// The set-up pose of one bone, as read from the skeleton file.
struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  ///< index of the parent bone; -1 for a root
    float length = 0;
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    BoneInherit inherit = BoneInherit::Normal;
};

}  // namespace engine
