#pragma once
#include "menus/LevelStandIn.h"

/// Level 10, the face-wound surgery. A stand-in until the level is built: it sends its screen view,
/// sets `which_level` and leaves for the level select on the back key.
class Cut_Wise_View : public LevelStandIn<Cut_Wise_View> {
public:
    /// The opening of the level scene.
    bool init() override;
};
