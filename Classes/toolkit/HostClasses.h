#pragma once
#include <string>

/// The host classes the game calls, by role. The package prefix belongs to the host and is
/// set once here; every class path is the prefix followed by the role name. Each class is named
/// to the engine's host layer under its role, so traces and tests read "HostActivity.hideMore".
class HostClasses {
public:
    /// The host's package, as a class-path prefix.
    static const std::string kPackage;

    static const std::string HostActivity;
    static const std::string HostBridge;
    static const std::string EngineActivity;
    static const std::string AnalyticsBridge;
    static const std::string QuelbrixActivityWithoutMoreRate;
    /// The engine's host-side surface view class.
    static const std::string EngineGLSurfaceView;

    /// The class path of a role name; "" for an unknown role.
    static std::string pathOf(const std::string& role);
};
