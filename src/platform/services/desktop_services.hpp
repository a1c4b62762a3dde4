#pragma once
// The desktop service set: every analytics service writes to its own file in the data folder's
// "analytics" folder (social.jsonl, event_analytics.jsonl, design_analytics.jsonl,
// attribution.jsonl), all of them also to the collector when the settings name one (batches
// kept in analytics/outbox until accepted), and remote settings come from the settings'
// address, cached in remote_config.json.

#include <memory>
#include <string>

#include "platform/core/wall_clock.hpp"
#include "platform/services/collector_uplink.hpp"
#include "platform/services/desktop_analytics.hpp"
#include "platform/services/desktop_remote_config.hpp"
#include "platform/services/http_client.hpp"
#include "platform/services/service_set.hpp"
#include "platform/services/service_settings.hpp"

namespace engine {
class EngineServices;
}

namespace engine::services {

struct DesktopServiceOptions {
    std::string dataFolder;  // empty: nothing is written and the collector is not used
    ServiceSettings settings;
    std::shared_ptr<const IWallClock> clock;  // null: the system clock
    bool openWithDesktop = false;             // links and mails start the desktop's opener; else recorded
};

class DesktopServices {
public:
    static std::shared_ptr<DesktopServices> Create(DesktopServiceOptions options);

    std::shared_ptr<ServiceSet> set() const { return set_; }
    // Null when no collector is set (or there is no data folder to keep its batches in).
    const std::shared_ptr<CollectorUplink>& uplink() const { return uplink_; }
    std::string AnalyticsFolder() const;

private:
    explicit DesktopServices(DesktopServiceOptions options);

    DesktopServiceOptions options_;
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    // One client (one thread) each, so a fetch never waits behind an upload to a slow collector.
    std::shared_ptr<HttpClient> uploadHttp_;
    std::shared_ptr<HttpClient> fetchHttp_;
    std::shared_ptr<BackgroundWorker> worker_;
    std::shared_ptr<CollectorUplink> uplink_;
    std::shared_ptr<ServiceSet> set_;
};

// Installs the desktop services into a world's services while the result lives: the settings
// file is read from `settingsPath` (see service_settings.hpp), files go to `dataFolder` (""
// when it is not writable).
class ServiceSession {
public:
    ServiceSession(EngineServices& target, const std::string& dataFolder, const std::string& settingsPath,
                   bool openWithDesktop);
    ~ServiceSession();
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;
    const DesktopServices& services() const { return *services_; }

private:
    EngineServices& target_;
    std::shared_ptr<DesktopServices> services_;
};

// `openWithDesktop`: links and mails go to the desktop's opener (the windowed game); otherwise
// they are only recorded (headless runs and screenshots never start a browser).
std::unique_ptr<ServiceSession> StartDesktopServices(EngineServices& target, const std::string& dataFolder,
                                                     const std::string& settingsPath = DefaultSettingsPath(),
                                                     bool openWithDesktop = false);

}  // namespace engine::services
