#pragma once
#include "menus/LevelStandIn.h"

/// Level 11, the resuscitation's first phase. A stand-in until the level is built: it sends its
/// screen view, sets `which_level` and leaves for the level select on the back key.
class ResurrectionView1 : public LevelStandIn<ResurrectionView1> {
public:
    /// The opening of the level scene.
    bool init() override;
};
