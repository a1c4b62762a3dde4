#pragma once
// A service set for the hub's tests that records every call, in one journal across services,
// and lets the test decide when initialisation and the dependency check complete (their
// completions are posted to the dispatcher, as real services do).

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/service_set.hpp"

namespace testing_support {

struct ServiceCall {
    std::string call;  // "social.LogAppEvent", "design.AddDesignEvent", ...
    std::string name;  // event name or design path
    float value = 0.0f;
    engine::services::EventParameters parameters;                     // social
    std::vector<std::pair<std::string, std::string>> textParameters;  // event analytics
};

struct RecordingServices {
    std::vector<ServiceCall> journal;
    std::shared_ptr<engine::services::ServiceSet> set;

    // The social service's pending initialisation and the pending dependency check.
    std::function<void()> pendingInit;
    std::function<void(engine::services::DependencyStatus)> pendingCheck;
    bool socialInitialized = false;
    // The n-th event-analytics LogEvent from now (1-based) throws, once; 0: none.
    int eventAnalyticsFailsAt = 0;
    // Called after the social service journals an event: lets a test report from inside a flush.
    std::function<void(const std::string& name)> onSocialEvent;
    std::map<std::string, engine::Json> remoteValues;
    std::vector<std::pair<std::string, engine::Json>> remoteDefaults;

    RecordingServices();

    // Completes the social service's initialisation in the next drain (a frame).
    void CompleteSocialInit();
    void CompleteDependencyCheck(engine::services::DependencyStatus status);

    std::vector<ServiceCall> Calls(const std::string& call) const;
    std::vector<std::string> CallNames() const;  // just the call column
};

}  // namespace testing_support
