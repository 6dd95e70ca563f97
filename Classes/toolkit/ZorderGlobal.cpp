/*
 * The global z order is a float, so the unsigned value is converted first.
 */
#include "toolkit/ZorderGlobal.h"

void ZorderGlobal::apply(engine::Node& target) { target.setGlobalZOrder(static_cast<float>(value)); }
