/*
 * The local z order is an int, so the unsigned value is cast first.
 */
#include "toolkit/ZorderLocal.h"

void ZorderLocal::apply(engine::Node& target) { target.setLocalZOrder(static_cast<int>(value)); }
