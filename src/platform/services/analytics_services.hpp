#pragma once
// The outside services the game reports to, by kind. The game relies on nothing they return;
// every call is made on the main thread, and every completion is called on the main thread.
// A call may throw std::exception when the service cannot take what it is handed.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/event_parameters.hpp"

namespace engine::services {

// The social service: app events with typed parameters.
class ISocialService {
public:
    virtual ~ISocialService() = default;
    // Starts initialisation; `onInitialized` runs later, on the main thread, never inside this call.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> value,
                             const EventParameters& parameters) = 0;
};

// Result of the event-analytics service's dependency check.
enum class DependencyStatus { Available, UnavailablePermission, UnavailableOther };
const char* ToText(DependencyStatus status);

// The event-analytics service: named events with text parameters.
class IEventAnalyticsService {
public:
    virtual ~IEventAnalyticsService() = default;
    // Checks outside the frame loop; `onResult` runs later on the main thread.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> onResult) = 0;
    // Asked before each event is kept: events are dropped while it answers false.
    virtual void SetCollectionSwitch(std::function<bool()> isCollectionEnabled) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& parameters) = 0;
};

enum class ProgressionStatus { Start, Complete, Fail };
const char* ToText(ProgressionStatus status);

// The design-analytics service: design events (colon-separated paths) and progression events.
class IDesignAnalyticsService {
public:
    virtual ~IDesignAnalyticsService() = default;
    // Safe to call more than once.
    virtual void Initialize() = 0;
    virtual void AddDesignEvent(const std::string& path, float value) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                     const std::string& progression02) = 0;
};

// The attribution service, opened with the game's attribution key.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    // Connects (again, after the app returns from the background). An invalid key leaves it off.
    virtual void Connect(const std::string& attributionKey) = 0;
    virtual bool IsConnected() const = 0;
    virtual void TrackEvent(const std::string& name) = 0;
};

}  // namespace engine::services
