#include "stomach/StomachView_Story.h"

bool StomachView_Story::init() { return initStandIn("Cutwise : StomachView_Story", 4, BackKey::Late); }
