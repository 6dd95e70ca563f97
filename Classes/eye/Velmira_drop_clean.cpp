#include "eye/Velmira_drop_clean.h"

bool Velmira_drop_clean::init() { return initStandIn("Moonclinic : Velmira_drop_clean", 6, BackKey::Late); }
