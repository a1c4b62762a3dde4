/*
 * Starts the services as a chain of completions and passes logged events on to them. Awake claims
 * the world's hub slot and takes the service set, and Start initialises the social service; its
 * completion starts the dependency check, and that one's completion flushes the queue and fetches
 * remote settings. LogEvent appends to the live hub's queue and drains it as soon as the social
 * service is ready. The static methods find the hub through Instance, so they must cope with there
 * being none.
 */
#include "services/ad.hpp"

#include <exception>

#include "platform/core/engine_services.hpp"
#include "platform/core/frame_rate.hpp"
#include "platform/core/log.hpp"
#include "platform/core/persistent_scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "rewards/vip_system.hpp"
#include "services/ab_test.hpp"

namespace services = engine::services;

namespace {
constexpr int kTargetFrameRate = 60;
// Remote settings fetched less than an hour ago are used as they are.
constexpr double kRemoteConfigCacheExpirySeconds = 3600.0;
}  // namespace

std::shared_ptr<services::ServiceSet> Ad::Services() {
    // The second test covers a hub that is registered but hasn't taken its service set yet.
    if (Instance && Instance->services_) return Instance->services_;
    return Tollerby::GameState::CurrentWorld().services().serviceSet();
}

const services::EventParameters& Ad::EmptyParameters() {
    static const services::EventParameters empty;
    return empty;
}

void Ad::Awake() {
    Tollerby::GameState& state = Tollerby::GameState::Of(world());
    if (state.ad && state.ad != this) {
        // Start and OnApplicationPause test this flag: a duplicate returns before taking a service
        // set, so `services_` is null there.
        duplicate_ = true;
        engine::Destroy(&sceneObject());
        return;
    }
    state.ad = this;
    engine::KeepAcrossSceneLoads(sceneObject());
    engine::SetTargetFrameRate(world(), kTargetFrameRate);
    services_ = world().services().serviceSet();
    // The attachment is held in a member because OnDestroy has to detach it. Taking the services
    // here also has them ready for Start.
    frameHook_ = services_->AttachTo(world());
    attributionClient = services_->attribution;
    // The event-analytics service keeps events only while this world's data collection is
    // switched on (asked on the main thread); with the hub gone, nothing is collected.
    engine::Ref<Ad> self(this);
    services_->eventAnalytics->SetCollectionSwitch(
        [self] { return self && Tollerby::GameState::Of(self->world()).analyticsCollection; });
    services_->designAnalytics->Initialize();
}

void Ad::Start() {
    if (duplicate_) return;
    // Defaults go in before the remote fetch, which only begins at the end of the completion chain
    // below.
    ABTest::Initialize();
    engine::Ref<Ad> self(this);
    services_->social->Initialize([self] {
        // The completion may arrive after the hub is destroyed; the Ref then tests false and the
        // chain stops here.
        if (self) self->OnSocialInitialized();
    });
    attributionClient->Connect(services_->attributionKey);
    services_->designAnalytics->Initialize();
}

void Ad::OnSocialInitialized() {
    services_->social->ActivateApp();
    engine::Ref<Ad> self(this);
    services_->eventAnalytics->CheckDependencies([self](services::DependencyStatus status) {
        if (self) self->OnDependencyChecked(status);
    });
}

void Ad::OnDependencyChecked(services::DependencyStatus status) {
    dependencyStatus = status;
    // A failed check only leaves collection off. The flush and the remote fetch below run either
    // way, since the other services don't depend on this result.
    if (status != services::DependencyStatus::Available) {
        engine::log::Error("Ad: could not resolve all event-analytics dependencies: {}",
                           services::ToText(status));
    } else {
        Tollerby::GameState::Of(world()).analyticsCollection = true;
        analyticsInitialized = true;
    }
    FlushLog();
    std::shared_ptr<services::IRemoteConfigService> remote = services_->remoteConfig;
    // Captures the service and not the hub, so the completion can still activate the fetched
    // values after the hub is gone.
    remote->Fetch(kRemoteConfigCacheExpirySeconds, [remote](services::FetchStatus fetchStatus) {
        const bool fetched = remote->ActivateFetched();
        engine::log::Info("Ad: Fetch status={} fetched={}", services::ToText(fetchStatus),
                          fetched ? "True" : "False");
    });
}

void Ad::OnDestroy() {
    frameHook_.Detach();
    Tollerby::GameState& state = Tollerby::GameState::Of(world());
    // A duplicate is destroyed too, and must not clear the slot that the live hub holds.
    if (state.ad == this) state.ad = nullptr;
}

void Ad::OnApplicationPause(bool paused) {
    // Only the return from a pause connects again; going into one does nothing.
    if (duplicate_ || paused) return;
    attributionClient->Connect(services_->attributionKey);
}

void Ad::LogEvent(const std::string& name, float value, std::optional<services::EventParameters> parameters,
                  bool sendDesign) {
    Ad* hub = Instance;
    if (!hub) {
        engine::log::Warn("Ad: no service hub; event {} is dropped", name);
        return;
    }
    hub->logQueue_.push_back(LogEv{name, value, sendDesign, std::move(parameters)});
    if (!hub->flushing_ && hub->services_->social->IsInitialized()) FlushLog();
}

void Ad::FlushLog() {
    Ad* hub = Instance;
    if (!hub || hub->flushing_) return;
    services::ServiceSet& s = *hub->services_;
    // Entries logged by a service while it is being handed the queue wait for the next flush:
    // they are appended behind `count`, and each entry is copied before it is handed out, since
    // an append may move the queue.
    const size_t count = hub->logQueue_.size();
    hub->flushing_ = true;
    // The destructor clears the flag on the normal way out and on the early return after an
    // exception. A flag left set would stop every later flush.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{hub->flushing_};
    try {
        for (size_t i = 0; i < count; ++i) {
            const LogEv e = hub->logQueue_[i];
            const services::EventParameters& parameters = e.parameters ? *e.parameters : EmptyParameters();
            s.social->LogAppEvent(e.name, e.value, parameters);
            s.eventAnalytics->LogEvent(e.name, services::ToTextParameters(parameters));
            if (e.sendDesign) s.designAnalytics->AddDesignEvent("Event:" + e.name, e.value);
        }
    } catch (const std::exception& ex) {
        engine::log::Error("Ad: flushing the event log failed ({}); {} events stay queued", ex.what(), count);
        return;
    }
    // Removes just the entries handed out: with three queued at the start and one added meanwhile,
    // `count` is 3 and the fourth moves to the front for the next flush.
    hub->logQueue_.erase(hub->logQueue_.begin(), hub->logQueue_.begin() + static_cast<std::ptrdiff_t>(count));
}

bool Ad::RewardedAdLoaded() {
    return Tollerby::VIPSystem::IsSkipRv();
}

void Ad::TryShowRewarded(const std::string& placement, const std::function<void(bool)>& onDone) {
    // This build carries no video player: an offer that would need one is refused, not faked.
    const bool granted = Tollerby::VIPSystem::IsSkipRv();
    if (!granted)
        engine::log::Warn("Ad: the reward offer \"{}\" needs a video, and there is none", placement);
    // An empty callback is allowed. Since it runs inside this call, a caller must have its own
    // state ready beforehand.
    if (onDone) onDone(granted);
}
