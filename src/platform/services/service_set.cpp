#include "platform/services/service_set.hpp"

#include "platform/services/desktop_services.hpp"

namespace engine::services {

namespace {
std::shared_ptr<ServiceSet>& Installed() {
    static std::shared_ptr<ServiceSet> installed;
    return installed;
}
}  // namespace

FrameHookAttachment ServiceSet::AttachTo(World& world) const {
    return AttachToFrame(world, dispatcher, perFrame);
}

std::shared_ptr<ServiceSet> CurrentServices() {
    std::shared_ptr<ServiceSet>& installed = Installed();
    // The default is made on first use and kept: it writes no files and starts no thread until used.
    if (!installed) installed = DesktopServices::Create(DesktopServiceOptions{})->set();
    return installed;
}

void InstallServices(std::shared_ptr<ServiceSet> services) {
    Installed() = std::move(services);
}

}  // namespace engine::services
