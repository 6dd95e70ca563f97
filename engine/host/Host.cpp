/*
 * Holds the installed platform in one static shared pointer, never left null, so get can
 * dereference it unchecked.
 */
#include "host/Host.h"

#include "host/InProcessHost.h"

namespace engine {

namespace {
std::shared_ptr<HostPlatform>& current() {
    static std::shared_ptr<HostPlatform> platform = std::make_shared<InProcessHost>();
    return platform;
}
}  // namespace

HostPlatform& Host::get() { return *current(); }

void Host::set(std::shared_ptr<HostPlatform> platform) {
    // References from an earlier get stay valid only while another shared_ptr owns the old
    // platform.
    current() = platform ? std::move(platform) : std::make_shared<InProcessHost>();
}

InProcessHost* Host::inProcess() { return dynamic_cast<InProcessHost*>(current().get()); }

}  // namespace engine
