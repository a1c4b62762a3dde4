#pragma once
// The desktop analytics services: each writes what it receives through its RecordSink (its
// file in the data folder, and the collector when one is set). They need no server.

#include <atomic>
#include <memory>

#include "platform/services/analytics_services.hpp"
#include "platform/services/background_worker.hpp"
#include "platform/services/main_thread_dispatcher.hpp"
#include "platform/services/record_sink.hpp"

namespace engine::services {

// Initialisation completes on the next drain of the dispatcher.
class DesktopSocialService final : public ISocialService,
                                   public std::enable_shared_from_this<DesktopSocialService> {
public:
    // Always owned by a shared pointer: completions find it again through a weak one.
    static std::shared_ptr<DesktopSocialService> Create(std::shared_ptr<RecordSink> sink,
                                                        std::shared_ptr<MainThreadDispatcher> dispatcher);
    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> value,
                     const EventParameters& parameters) override;
    const RecordSink& sink() const { return *sink_; }

private:
    DesktopSocialService(std::shared_ptr<RecordSink> sink, std::shared_ptr<MainThreadDispatcher> dispatcher);
    std::shared_ptr<RecordSink> sink_;
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    bool initialized_ = false;
};

// The dependency check is that the service's file can be written (checked on a worker thread).
class DesktopEventAnalyticsService final : public IEventAnalyticsService {
public:
    DesktopEventAnalyticsService(std::shared_ptr<RecordSink> sink,
                                 std::shared_ptr<MainThreadDispatcher> dispatcher,
                                 std::shared_ptr<BackgroundWorker> worker);
    void CheckDependencies(std::function<void(DependencyStatus)> onResult) override;
    void SetCollectionSwitch(std::function<bool()> isCollectionEnabled) override;
    void LogEvent(const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& parameters) override;
    const RecordSink& sink() const { return *sink_; }

private:
    std::shared_ptr<RecordSink> sink_;
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
    std::shared_ptr<BackgroundWorker> worker_;
    std::function<bool()> collectionEnabled_;
    bool droppingReported_ = false;
};

class DesktopDesignAnalyticsService final : public IDesignAnalyticsService {
public:
    explicit DesktopDesignAnalyticsService(std::shared_ptr<RecordSink> sink) : sink_(std::move(sink)) {}
    void Initialize() override;
    void AddDesignEvent(const std::string& path, float value) override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                             const std::string& progression02) override;
    bool initialized() const { return initialized_; }
    const RecordSink& sink() const { return *sink_; }

private:
    std::shared_ptr<RecordSink> sink_;
    bool initialized_ = false;
};

// Connecting records the connection, never the key.
class DesktopAttributionService final : public IAttributionService {
public:
    explicit DesktopAttributionService(std::shared_ptr<RecordSink> sink) : sink_(std::move(sink)) {}
    void Connect(const std::string& attributionKey) override;
    bool IsConnected() const override { return connected_; }
    void TrackEvent(const std::string& name) override;
    const RecordSink& sink() const { return *sink_; }

private:
    std::shared_ptr<RecordSink> sink_;
    bool connected_ = false;
    bool invalidKeyReported_ = false;
};

}  // namespace engine::services
