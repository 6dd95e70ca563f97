#pragma once
#include "menus/LevelStandIn.h"

/// Level 5, the throat clinic. A stand-in until the level is built: it sends its screen view, sets
/// `which_level` and leaves for the level select on the back key.
class Throat_doctor_view : public LevelStandIn<Throat_doctor_view> {
public:
    /// The opening of the level scene.
    bool init() override;
};
