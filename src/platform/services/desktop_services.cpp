/*
 * Builds the desktop services from the options and ties them to an EngineServices for the life of
 * a session. The constructor creates the shared dispatcher, HTTP clients and worker, then the
 * optional collector uplink, then a sink for each analytics service, and gathers the services in
 * one ServiceSet. A ServiceSession loads the settings, builds the services and installs that set,
 * and its destructor takes it out again. An empty data folder turns into empty file names and no
 * uplink.
 */
#include "platform/services/desktop_services.hpp"

#include <filesystem>

#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"

namespace engine::services {

namespace fs = std::filesystem;

std::shared_ptr<DesktopServices> DesktopServices::Create(DesktopServiceOptions options) {
    return std::shared_ptr<DesktopServices>(new DesktopServices(std::move(options)));
}

// An empty data folder must stay empty here; joining it would give the relative path "analytics"
// in the working folder.
std::string DesktopServices::AnalyticsFolder() const {
    return options_.dataFolder.empty() ? std::string()
                                       : (fs::path(options_.dataFolder) / "analytics").string();
}

DesktopServices::DesktopServices(DesktopServiceOptions options)
    : options_(std::move(options)),
      dispatcher_(std::make_shared<MainThreadDispatcher>()),
      uploadHttp_(std::make_shared<HttpClient>(dispatcher_)),
      fetchHttp_(std::make_shared<HttpClient>(dispatcher_)),
      worker_(std::make_shared<BackgroundWorker>()) {
    const ServiceSettings& s = options_.settings;
    const std::string folder = AnalyticsFolder();
    // Passes the empty folder on as an empty file name, so no sink is given a path at the root
    // such as "/social.jsonl".
    auto fileFor = [&](const char* name) { return folder.empty() ? std::string() : folder + "/" + name; };

    if (!s.collectorUrl.empty()) {
        if (folder.empty()) {
            log::Warn(
                "events: a collector is set but there is no writable data folder to keep batches in; "
                "events are not sent");
        } else {
            // The uplink takes its outbox inside the analytics folder, which is why a collector
            // without a data folder is refused above.
            UplinkOptions u;
            u.outboxFolder = folder + "/outbox";
            u.collectorUrl = s.collectorUrl;
            u.collectorToken = s.collectorToken;
            u.timeoutSeconds = s.requestTimeoutSeconds;
            u.retrySeconds = s.retrySeconds;
            u.maxRetrySeconds = s.maxRetrySeconds;
            u.batchSize = s.batchSize;
            uplink_ = CollectorUplink::Create(std::move(u), uploadHttp_);
            // Logs only the redacted address, and the token not at all.
            log::Info("events: sending to the collector at {}", RedactedUrl(s.collectorUrl));
        }
    }
    // Reads uplink_ when called, so the uplink has to be created before the first sink. Without a
    // collector the sinks receive a null uplink.
    auto sink = [&](const char* service, const char* file) {
        return std::make_shared<RecordSink>(service, fileFor(file), uplink_, options_.clock);
    };

    set_ = std::make_shared<ServiceSet>();
    set_->dispatcher = dispatcher_;
    set_->social = DesktopSocialService::Create(sink("social", "social.jsonl"), dispatcher_);
    set_->eventAnalytics = std::make_shared<DesktopEventAnalyticsService>(
        sink("eventAnalytics", "event_analytics.jsonl"), dispatcher_, worker_);
    set_->designAnalytics =
        std::make_shared<DesktopDesignAnalyticsService>(sink("designAnalytics", "design_analytics.jsonl"));
    set_->attribution = std::make_shared<DesktopAttributionService>(sink("attribution", "attribution.jsonl"));

    RemoteConfigOptions rc;
    rc.url = s.remoteConfigUrl;
    // Kept in the data folder itself, beside the analytics folder and not in it.
    rc.cacheFile = options_.dataFolder.empty()
                       ? std::string()
                       : (fs::path(options_.dataFolder) / "remote_config.json").string();
    rc.timeoutSeconds = s.requestTimeoutSeconds;
    // Uses the fetch client, while the uplink above has the upload client.
    set_->remoteConfig = DesktopRemoteConfigService::Create(rc, fetchHttp_, dispatcher_, options_.clock);
    set_->attributionKey = s.attributionKey;
    set_->os =
        options_.openWithDesktop ? os::DesktopOs(options_.dataFolder) : os::RecordingOs(options_.dataFolder);
    if (uplink_) {
        // The hook doesn't keep the uplink alive by itself and does nothing once it is gone.
        // Without an uplink perFrame is left as the set was created.
        std::weak_ptr<CollectorUplink> weak = uplink_;
        set_->perFrame = [weak](double now) {
            if (auto u = weak.lock()) u->Pump(now);
        };
    }
}

ServiceSession::ServiceSession(EngineServices& target, const std::string& dataFolder,
                               const std::string& settingsPath, bool openWithDesktop)
    : target_(target) {
    // The clock is left null, which selects the system clock.
    DesktopServiceOptions options;
    options.dataFolder = dataFolder;
    options.openWithDesktop = openWithDesktop;
    options.settings = LoadServiceSettings(settingsPath);
    services_ = DesktopServices::Create(std::move(options));
    target_.InstallServices(services_->set());
}

ServiceSession::~ServiceSession() {
    // Clears the target only if it still holds this session's set. If another set was installed in
    // the meantime, ending this session leaves that one in place.
    if (target_.serviceSet() == services_->set()) target_.InstallServices(nullptr);
}

std::unique_ptr<ServiceSession> StartDesktopServices(EngineServices& target, const std::string& dataFolder,
                                                     const std::string& settingsPath, bool openWithDesktop) {
    return std::make_unique<ServiceSession>(target, dataFolder, settingsPath, openWithDesktop);
}

}  // namespace engine::services
