#pragma once
// The outside services the game talks to, as one set. Each world has one
// (EngineServices::serviceSet()): the app installs the desktop services (StartDesktopServices);
// tests install their own set or use the default, which keeps everything in memory and never
// goes to the network.

#include <functional>
#include <memory>
#include <string>

#include "platform/os/os_services.hpp"
#include "platform/services/analytics_services.hpp"
#include "platform/services/main_thread_dispatcher.hpp"
#include "platform/services/remote_config_service.hpp"

namespace engine {
class World;
}

namespace engine::services {

struct ServiceSet {
    std::shared_ptr<MainThreadDispatcher> dispatcher;
    std::shared_ptr<ISocialService> social;
    std::shared_ptr<IEventAnalyticsService> eventAnalytics;
    std::shared_ptr<IDesignAnalyticsService> designAnalytics;
    std::shared_ptr<IAttributionService> attribution;
    std::shared_ptr<IRemoteConfigService> remoteConfig;
    std::shared_ptr<os::OsServices> os;  // links, mails and the device report
    std::string attributionKey;          // from the settings; a secret, never logged
    // Runs once per frame after the dispatcher has drained (the collector's uploads); may be empty.
    std::function<void(double realSeconds)> perFrame;

    // Drains the dispatcher and runs perFrame in the world's Background phase while the result lives.
    FrameHookAttachment AttachTo(World& world) const;
};

}  // namespace engine::services
