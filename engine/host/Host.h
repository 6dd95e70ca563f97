#pragma once
#include <memory>

#include "host/HostPlatform.h"

namespace engine {

class InProcessHost;

/// The process-wide host platform; by default an InProcessHost.
class Host {
public:
    /// The current host platform.
    static HostPlatform& get();
    /// Installs `platform`; nullptr installs a fresh InProcessHost.
    static void set(std::shared_ptr<HostPlatform> platform);
    /// The current platform as an InProcessHost, or nullptr when another kind is installed.
    static InProcessHost* inProcess();
    /// Installs a fresh InProcessHost (for tests).
    static void reset() { set(nullptr); }
};

}  // namespace engine
