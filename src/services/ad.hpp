#pragma once
// The service hub: one persistent component that brings up the outside services in a fixed
// order, owns the analytics event queue and answers the reward-offer gate.
//
// At most one hub is alive in a world (Ad::Instance); a second one destroys its scene object as soon as it
// is created. The hub's object moves into the persistent scene, so scene loads leave it alone.
// Everything here runs on the main thread; service completions are posted back to it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "platform/core/component.hpp"
#include "platform/services/event_parameters.hpp"
#include "platform/services/main_thread_dispatcher.hpp"
#include "platform/services/service_set.hpp"

class Ad : public engine::Component {
public:
    // One entry of the event queue.
    struct LogEv {
        std::string name;
        float value = 0.0f;
        bool sendDesign = false;  // also sent as the design event "Event:<name>"
        std::optional<engine::services::EventParameters> parameters;
    };

    // The current world's live hub (null before the first one is created and after it is destroyed).
    static constexpr Tollerby::CurrentInstance<Ad, &Tollerby::GameState::ad> Instance{};

    engine::services::DependencyStatus dependencyStatus =
        engine::services::DependencyStatus::UnavailableOther;
    bool analyticsInitialized = false;
    std::shared_ptr<engine::services::IAttributionService> attributionClient;

    // Queues the event and, once the social service is initialised, flushes the queue at once;
    // until then it waits for the flush that follows start-up. Dropped, with a developer line,
    // when there is no hub.
    static void LogEvent(const std::string& name, float value,
                         std::optional<engine::services::EventParameters> parameters, bool sendDesign);
    // Hands every queued entry, in order, to the social service, the event-analytics service and
    // (when flagged) the design-analytics service; the queue is emptied only once all of them
    // took every entry. If one throws part-way, everything stays queued for the next flush.
    static void FlushLog();

    // The reward-offer gate that every offer, claim popup and boost popup asks. With the
    // permanent perks (VIPSystem) offers are always available, and every request succeeds at
    // once, before TryShowRewarded returns: no video or advertisement is shown, nothing waits.
    static bool RewardedAdLoaded();
    static void TryShowRewarded(const std::string& placement,
                                const std::function<void(bool success)>& onDone);

    // The services the hub talks to: the live hub's, else the current world's set.
    static std::shared_ptr<engine::services::ServiceSet> Services();
    // Shared by every entry logged without parameters.
    static const engine::services::EventParameters& EmptyParameters();

    const std::vector<LogEv>& logQueue() const { return logQueue_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSocialInitialized();
    void OnDependencyChecked(engine::services::DependencyStatus status);

    std::vector<LogEv> logQueue_;
    bool flushing_ = false;  // a service reporting an event from inside a flush only queues it
    std::shared_ptr<engine::services::ServiceSet> services_;
    engine::services::FrameHookAttachment frameHook_;
    bool duplicate_ = false;
};
