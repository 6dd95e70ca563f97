#pragma once
#include "menus/LevelStandIn.h"

/// Level 6, the eye clinic's first scene. A stand-in until the level is built: it sends its screen
/// view, sets `which_level` and leaves for the level select on the back key.
class Velmira_drop_clean : public LevelStandIn<Velmira_drop_clean> {
public:
    /// The opening of the level scene.
    bool init() override;
};
