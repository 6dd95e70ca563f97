#include "face/Cut_Wise_View.h"

bool Cut_Wise_View::init() { return initStandIn("Cutwise : Cut_Wise_View", 10, BackKey::Late); }
