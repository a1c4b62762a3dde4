/*
 * Test doubles for five engine services that write to the one journal of the RecordingServices
 * that made them, so a test can check order across services. Initialize and CheckDependencies only
 * park their callback; the matching Complete method posts it to the dispatcher, and it runs when
 * the dispatcher is drained. Fetch needs no such prompt and posts its own success. Queries such as
 * GetValue leave no journal entry.
 */
#include "services/recording_services.hpp"

namespace testing_support {

namespace services = engine::services;

namespace {

class Social final : public services::ISocialService {
public:
    explicit Social(RecordingServices& r) : r_(r) {}
    void Initialize(std::function<void()> onInitialized) override {
        r_.journal.push_back({"social.Initialize"});
        r_.pendingInit = std::move(onInitialized);
    }
    bool IsInitialized() const override { return r_.socialInitialized; }
    void ActivateApp() override { r_.journal.push_back({"social.ActivateApp"}); }
    void LogAppEvent(const std::string& name, std::optional<float> value,
                     const services::EventParameters& parameters) override {
        // An event sent without a value is journaled as -1, which tells it from one sent with 0.
        r_.journal.push_back({"social.LogAppEvent", name, value.value_or(-1.0f), parameters, {}});
        // The hook runs after the push, so whatever it reports lands behind this event in the
        // journal.
        if (r_.onSocialEvent) r_.onSocialEvent(name);
    }

private:
    RecordingServices& r_;
};

class EventAnalytics final : public services::IEventAnalyticsService {
public:
    explicit EventAnalytics(RecordingServices& r) : r_(r) {}
    void CheckDependencies(std::function<void(services::DependencyStatus)> onResult) override {
        r_.journal.push_back({"eventAnalytics.CheckDependencies"});
        r_.pendingCheck = std::move(onResult);
    }
    void SetCollectionSwitch(std::function<bool()>) override {}
    void LogEvent(const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& parameters) override {
        // Counts down to the failing call: set to 2, the first event lowers it to 1 and is
        // journaled, the second reaches 0 and throws before it is journaled, and at 0 the check is
        // off again.
        if (r_.eventAnalyticsFailsAt > 0 && --r_.eventAnalyticsFailsAt == 0)
            throw std::runtime_error("event-analytics service unavailable");
        r_.journal.push_back({"eventAnalytics.LogEvent", name, 0.0f, {}, parameters});
    }

private:
    RecordingServices& r_;
};

class Design final : public services::IDesignAnalyticsService {
public:
    explicit Design(RecordingServices& r) : r_(r) {}
    void Initialize() override { r_.journal.push_back({"design.Initialize"}); }
    void AddDesignEvent(const std::string& path, float value) override {
        r_.journal.push_back({"design.AddDesignEvent", path, value});
    }
    void AddProgressionEvent(services::ProgressionStatus status, const std::string& p1,
                             const std::string& p2) override {
        r_.journal.push_back({std::string("design.Progression") + services::ToText(status), p1 + "/" + p2});
    }

private:
    RecordingServices& r_;
};

class Attribution final : public services::IAttributionService {
public:
    explicit Attribution(RecordingServices& r) : r_(r) {}
    void Connect(const std::string& key) override { r_.journal.push_back({"attribution.Connect", key}); }
    bool IsConnected() const override { return true; }
    void TrackEvent(const std::string& name) override {
        r_.journal.push_back({"attribution.TrackEvent", name});
    }

private:
    RecordingServices& r_;
};

class RemoteConfig final : public services::IRemoteConfigService {
public:
    explicit RemoteConfig(RecordingServices& r) : r_(r) {}
    void SetDefaults(const std::vector<std::pair<std::string, engine::Json>>& defaults) override {
        r_.journal.push_back({"remoteConfig.SetDefaults"});
        r_.remoteDefaults = defaults;
    }
    void Fetch(double expiry, std::function<void(services::FetchStatus)> onDone) override {
        r_.journal.push_back({"remoteConfig.Fetch", "", static_cast<float>(expiry)});
        // Posted rather than called here, so the caller returns from Fetch before its callback
        // runs, as with a real fetch.
        r_.set->dispatcher->Post([onDone] { onDone(services::FetchStatus::Success); });
    }
    bool ActivateFetched() override {
        r_.journal.push_back({"remoteConfig.ActivateFetched"});
        return true;
    }
    // A remote value wins over a default of the same name, and an unknown name gives a
    // default-constructed ConfigValue. Remote values are served whether or not a fetch was
    // activated.
    services::ConfigValue GetValue(const std::string& name) const override {
        if (auto it = r_.remoteValues.find(name); it != r_.remoteValues.end())
            return {it->second, services::ConfigValue::Source::Remote};
        for (const auto& [n, v] : r_.remoteDefaults)
            if (n == name) return {v, services::ConfigValue::Source::Default};
        return {};
    }

private:
    RecordingServices& r_;
};

}  // namespace

// The doubles keep a reference to this object while the set is shared, so this object must stay
// where it is and outlive every use of the set.
RecordingServices::RecordingServices() : set(std::make_shared<services::ServiceSet>()) {
    set->dispatcher = std::make_shared<services::MainThreadDispatcher>();
    set->social = std::make_shared<Social>(*this);
    set->eventAnalytics = std::make_shared<EventAnalytics>(*this);
    set->designAnalytics = std::make_shared<Design>(*this);
    set->attribution = std::make_shared<Attribution>(*this);
    set->remoteConfig = std::make_shared<RemoteConfig>(*this);
    set->attributionKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
}

// Takes the callback out first, so a second call cannot run it again. The flag is set inside the
// posted task, before the callback, which therefore already sees IsInitialized as true.
void RecordingServices::CompleteSocialInit() {
    auto done = std::move(pendingInit);
    pendingInit = nullptr;
    set->dispatcher->Post([this, done] {
        socialInitialized = true;
        if (done) done();
    });
}

// Hands the status to the parked check once; with no check pending the posted task does nothing.
void RecordingServices::CompleteDependencyCheck(services::DependencyStatus status) {
    auto done = std::move(pendingCheck);
    pendingCheck = nullptr;
    set->dispatcher->Post([done, status] {
        if (done) done(status);
    });
}

// Returns copies in journal order, so the result stays valid while the journal grows.
std::vector<ServiceCall> RecordingServices::Calls(const std::string& call) const {
    std::vector<ServiceCall> out;
    for (const auto& c : journal)
        if (c.call == call) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingServices::CallNames() const {
    std::vector<std::string> out;
    for (const auto& c : journal) out.push_back(c.call);
    return out;
}

}  // namespace testing_support
