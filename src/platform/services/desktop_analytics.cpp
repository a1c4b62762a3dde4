/*
 * Stands in for the outside services by turning each call into a JSON record, marked by its
 * "type", and writing it to a sink. Completions come back through the main-thread dispatcher, and
 * the dependency check does its file access on the background worker first. Collection and
 * connection state decide whether event-analytics and attribution events are written or dropped.
 */
#include "platform/services/desktop_analytics.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "platform/core/log.hpp"
#include "platform/services/service_settings.hpp"

namespace engine::services {

// The switch has no default, so a compiler can warn about an enumerator without a case; the return
// after it covers values outside the enum.
const char* ToText(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

const char* ToText(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Start";
}

// ---- social ----------------------------------------------------------------------------------------

std::shared_ptr<DesktopSocialService> DesktopSocialService::Create(
    std::shared_ptr<RecordSink> sink, std::shared_ptr<MainThreadDispatcher> dispatcher) {
    // The service is shared from the start because Initialize calls weak_from_this, which gives a
    // usable pointer only for an object owned by a shared_ptr.
    return std::shared_ptr<DesktopSocialService>(
        new DesktopSocialService(std::move(sink), std::move(dispatcher)));
}

DesktopSocialService::DesktopSocialService(std::shared_ptr<RecordSink> sink,
                                           std::shared_ptr<MainThreadDispatcher> dispatcher)
    : sink_(std::move(sink)), dispatcher_(std::move(dispatcher)) {}

void DesktopSocialService::Initialize(std::function<void()> onInitialized) {
    std::weak_ptr<DesktopSocialService> weak = weak_from_this();
    // If the service is gone before this runs, neither the record nor the completion happens. A
    // repeated Initialize writes no second record but still calls its completion.
    dispatcher_->Post([weak, onInitialized = std::move(onInitialized)] {
        auto self = weak.lock();
        if (!self) return;
        if (!self->initialized_) {
            self->initialized_ = true;
            self->sink_->Write({{"type", "initialize"}});
        }
        if (onInitialized) onInitialized();
    });
}

void DesktopSocialService::ActivateApp() {
    sink_->Write({{"type", "activateApp"}});
}

void DesktopSocialService::LogAppEvent(const std::string& name, std::optional<float> value,
                                       const EventParameters& parameters) {
    Json record = {{"type", "appEvent"}, {"name", name}};
    // A missing value and a NaN or infinity both become null, as JSON has no form for the latter
    // two.
    record["value"] = value && std::isfinite(*value) ? Json(*value) : Json(nullptr);
    record["parameters"] = ToJson(parameters);
    sink_->Write(std::move(record));
}

// ---- event analytics ---------------------------------------------------------------------------------

DesktopEventAnalyticsService::DesktopEventAnalyticsService(std::shared_ptr<RecordSink> sink,
                                                           std::shared_ptr<MainThreadDispatcher> dispatcher,
                                                           std::shared_ptr<BackgroundWorker> worker)
    : sink_(std::move(sink)), dispatcher_(std::move(dispatcher)), worker_(std::move(worker)) {}

void DesktopEventAnalyticsService::CheckDependencies(std::function<void(DependencyStatus)> onResult) {
    // The path is read before the job is posted and the job captures no pointer to the service, so
    // it can outlive it. A check still queued when the worker is destroyed is dropped, and
    // onResult is then not called.
    const std::string path = sink_->filePath();
    worker_->Post([path, dispatcher = dispatcher_, onResult = std::move(onResult)] {
        DependencyStatus status = DependencyStatus::Available;
        if (!path.empty()) {
            // Tests writing by really opening the file: it is created if missing, and what it
            // already holds stays, since nothing truncates it. With an empty path there is no file
            // to test and the status stays Available.
            const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0)
                ::close(fd);
            else
                status = (errno == EACCES || errno == EROFS || errno == EPERM)
                             ? DependencyStatus::UnavailablePermission
                             : DependencyStatus::UnavailableOther;
        }
        // Hands the result from the worker's thread back to the main thread, where completions are
        // promised to run.
        dispatcher->Post([onResult, status] {
            if (onResult) onResult(status);
        });
    });
}

void DesktopEventAnalyticsService::SetCollectionSwitch(std::function<bool()> isCollectionEnabled) {
    collectionEnabled_ = std::move(isCollectionEnabled);
}

void DesktopEventAnalyticsService::LogEvent(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& parameters) {
    // Asked for each event, so a change of the setting takes effect with the next one. Without a
    // switch events are kept.
    if (collectionEnabled_ && !collectionEnabled_()) {
        if (!droppingReported_) log::Info("event analytics: data collection is off; events are not kept");
        droppingReported_ = true;
        return;
    }
    // A kept event rearms the message: three events while off, one while on and another while off
    // give two log lines, not four.
    droppingReported_ = false;
    // Starts as an object so that an event without parameters gets {} instead of null. A key given
    // twice keeps its last text.
    Json params = Json::object();
    for (const auto& [key, text] : parameters) params[key] = text;
    sink_->Write({{"type", "event"}, {"name", name}, {"parameters", std::move(params)}});
}

// ---- design analytics ----------------------------------------------------------------------------------

void DesktopDesignAnalyticsService::Initialize() {
    // Later calls return here, so the "initialize" record is written once per service object.
    if (initialized_) return;
    initialized_ = true;
    sink_->Write({{"type", "initialize"}});
}

void DesktopDesignAnalyticsService::AddDesignEvent(const std::string& path, float value) {
    // JSON has no NaN or infinity.
    sink_->Write({{"type", "design"}, {"path", path}, {"value", std::isfinite(value) ? value : 0.0f}});
}

void DesktopDesignAnalyticsService::AddProgressionEvent(ProgressionStatus status,
                                                        const std::string& progression01,
                                                        const std::string& progression02) {
    sink_->Write({{"type", "progression"},
                  {"status", ToText(status)},
                  {"progression01", progression01},
                  {"progression02", progression02}});
}

// ---- attribution
// -------------------------------------------------------------------------------------------

void DesktopAttributionService::Connect(const std::string& attributionKey) {
    if (!IsValidAttributionKey(attributionKey)) {
        if (!invalidKeyReported_)
            log::Info("attribution: no valid attribution key in the settings; attribution stays off");
        invalidKeyReported_ = true;
        // An invalid key also ends a connection made earlier with a valid one. The log line is not
        // repeated, since Connect runs again whenever the app returns from the background.
        connected_ = false;
        return;
    }
    connected_ = true;
    // Each Connect with a valid key adds a record, also when already connected; the key itself is
    // not part of it.
    sink_->Write({{"type", "connect"}});
}

void DesktopAttributionService::TrackEvent(const std::string& name) {
    // Events tracked before a valid Connect are dropped, not held back for later.
    if (!connected_) return;
    sink_->Write({{"type", "event"}, {"name", name}});
}

}  // namespace engine::services
