#include "app/LibraryInit.h"

#include "app/AppDelegate.h"
#include "base/Log.h"

using namespace engine;

void moonclinic_library_init(void*) {
    androidLog(LogPriority::Debug, "main", "moonclinic_library_init");
    // The application object lives for the whole process; nothing destroys it.
    if (!GameApplication::getInstance()) new AppDelegate();
}
