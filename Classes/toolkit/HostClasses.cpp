#include "toolkit/HostClasses.h"

#include "host/HostPlatform.h"

namespace {
// The class path of `role`, named to the host layer as it is made: whatever uses a path links
// this file, so the names are in place before the first call.
std::string hostClass(const std::string& role) {
    std::string path = "org/moonclinic/host/" + role;
    engine::HostPlatform::nameClass(path, role);
    return path;
}
}  // namespace

const std::string HostClasses::kPackage = "org/moonclinic/host/";
const std::string HostClasses::HostActivity = hostClass("HostActivity");
const std::string HostClasses::HostBridge = hostClass("HostBridge");
const std::string HostClasses::EngineActivity = hostClass("EngineActivity");
const std::string HostClasses::AnalyticsBridge = hostClass("AnalyticsBridge");
const std::string HostClasses::QuelbrixActivityWithoutMoreRate = hostClass("QuelbrixActivityWithoutMoreRate");
const std::string HostClasses::EngineGLSurfaceView = hostClass("EngineGLSurfaceView");

std::string HostClasses::pathOf(const std::string& role) {
    for (const std::string* path : {&HostActivity, &HostBridge, &EngineActivity, &AnalyticsBridge,
                                    &QuelbrixActivityWithoutMoreRate, &EngineGLSurfaceView})
        if (engine::HostPlatform::roleOf(*path) == role) return *path;
    return {};
}
