#pragma once
#include "menus/LevelStandIn.h"

/// Level 3, the leg clinic. A stand-in until the level is built: it sends its screen view, sets
/// `which_level` and leaves for the level select on the back key.
class Leg_ModelView : public LevelStandIn<Leg_ModelView> {
public:
    /// The opening of the level scene.
    bool init() override;
};
