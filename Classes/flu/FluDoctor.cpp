#include "flu/FluDoctor.h"

bool FluDoctor::init() { return initStandIn("Moonclinic : FluDoctor", 7, BackKey::Own); }
