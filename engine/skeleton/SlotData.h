#pragma once
#include <string>

#include "base/Color.h"

namespace engine {

/// The set-up state of one slot, as read from the skeleton file.
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;                ///< index of the slot's bone
    Color4F color;               ///< set-up colour, components 0..1
    std::string attachmentName;  ///< set-up attachment; empty when none
};

}  // namespace engine
