/*
 * Converts between role names and class paths by adding or removing kPackage, accepting just the
 * names in kRoles.
 */
#include "host/HostClasses.h"

#include <array>

namespace engine {

namespace {
// Both directions check this list, so a class constant added in the header stays unknown until its
// name is added here.
const std::array<const char*, 6> kRoles = {"HostActivity",    "HostBridge",
                                           "EngineActivity",  "AnalyticsBridge",
                                           "QuelbrixActivityWithoutMoreRate", "EngineGLSurfaceView"};
}  // namespace

std::string HostClasses::roleOf(const std::string& classPath) {
    if (classPath.compare(0, kPackage.size(), kPackage) != 0) return {};
    std::string rest = classPath.substr(kPackage.size());
    // The whole remainder must match, so "HostBridge$1" after the prefix gives an empty role.
    for (const char* role : kRoles)
        if (rest == role) return rest;
    return {};
}

std::string HostClasses::pathOf(const std::string& role) {
    for (const char* known : kRoles)
        if (role == known) return kPackage + role;
    return {};
}

}  // namespace engine
