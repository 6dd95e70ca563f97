#pragma once
#include "menus/LevelStandIn.h"

/// Level 4, the stomach surgery's intro. A stand-in until the level is built: it sends its screen
/// view, sets `which_level` and leaves for the level select on the back key.
class StomachView_Story : public LevelStandIn<StomachView_Story> {
public:
    /// The opening of the level scene.
    bool init() override;
};
