#include "leg/Leg_ModelView.h"

bool Leg_ModelView::init() { return initStandIn("Moonclinic : Leg_ModelView", 3, BackKey::Own); }
