#pragma once
#include "menus/LevelStandIn.h"

/// Level 9, the foot clinic's surgery scene. A stand-in until the level is built: it sends its
/// screen view, sets `which_level` and leaves for the level select on the back key.
class Foot_SurgeryView : public LevelStandIn<Foot_SurgeryView> {
public:
    /// The opening of the level scene.
    bool init() override;
};
