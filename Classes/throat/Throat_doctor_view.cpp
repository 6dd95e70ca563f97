#include "throat/Throat_doctor_view.h"

bool Throat_doctor_view::init() { return initStandIn("solemender : Throat_doctor_view", 5, BackKey::Own); }
