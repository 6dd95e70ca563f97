#pragma once
#include <string>

namespace engine {

/// The host classes the game calls, by role. The package prefix belongs to the host and is
/// set once here; every class path is the prefix followed by the role name.
class HostClasses {
public:
    /// The host's package, as a class-path prefix.
    static inline const std::string kPackage = "org/moonclinic/host/";

    static inline const std::string HostActivity = kPackage + "HostActivity";
    static inline const std::string HostBridge = kPackage + "HostBridge";
    static inline const std::string EngineActivity = kPackage + "EngineActivity";
    static inline const std::string AnalyticsBridge = kPackage + "AnalyticsBridge";
    static inline const std::string QuelbrixActivityWithoutMoreRate = kPackage + "QuelbrixActivityWithoutMoreRate";
    /// The engine's host-side surface view class.
    static inline const std::string EngineGLSurfaceView = kPackage + "EngineGLSurfaceView";

    /// The role name of a class path ("HostActivity"...); "" for a class that has no role.
    static std::string roleOf(const std::string& classPath);
    /// The class path of a role name; "" for an unknown role.
    static std::string pathOf(const std::string& role);
};

}  // namespace engine
