#pragma once
#include "menus/LevelStandIn.h"

/// Level 7, the flu clinic. A stand-in until the level is built: it sends its screen view, sets
/// `which_level` and leaves for the level select on the back key.
class FluDoctor : public LevelStandIn<FluDoctor> {
public:
    /// The opening of the level scene.
    bool init() override;
};
