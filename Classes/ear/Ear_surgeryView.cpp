#include "ear/Ear_surgeryView.h"

bool Ear_surgeryView::init() { return initStandIn("Moonclinic : Ear_surgeryView", 1, BackKey::Own); }
