/*
 * One pointer tracks the newest services object; an older object's destructor leaves it alone.
 */
#include "toolkit/AppServices.h"

namespace {
AppServices* gServices = nullptr;
}  // namespace

AppServices::AppServices() { gServices = this; }

AppServices::~AppServices() {
    if (gServices == this) gServices = nullptr;
}

AppServices* AppServices::get() { return gServices; }
