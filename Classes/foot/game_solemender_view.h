#pragma once
#include "menus/LevelStandIn.h"

/// Level 8, the foot clinic's sole scene. A stand-in until the level is built: it sends its screen
/// view, sets `which_level` and leaves for the level select on the back key.
class game_solemender_view : public LevelStandIn<game_solemender_view> {
public:
    /// The opening of the level scene.
    bool init() override;
};
