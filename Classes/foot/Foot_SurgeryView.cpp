#include "foot/Foot_SurgeryView.h"

bool Foot_SurgeryView::init() { return initStandIn("Moonclinic : Foot_SurgeryView", 9, BackKey::Own); }
