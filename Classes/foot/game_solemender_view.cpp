#include "foot/game_solemender_view.h"

bool game_solemender_view::init() { return initStandIn("solemender : game_solemender_view", 8, BackKey::Own); }
