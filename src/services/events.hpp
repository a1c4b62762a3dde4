#pragma once
// The one place the game reports what the player does. Each report goes out on up to three
// channels: the event log (queued in the service hub, then to the social and event-analytics
// services), design events (a colon-separated path with a value) and progression events (start
// and complete of a level), the last two straight to the design-analytics service.
//
// Class-level; main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "economy/kinds.hpp"
#include "platform/services/event_parameters.hpp"

namespace Tollerby {

class Events {
public:
    Events() = delete;

    // Adds the common parameters (player, station, money, permanent upgrade levels) after the
    // event's own, replacing any of the same name, and queues the event without the design flag.
    static void Track(const std::string& name, float value,
                      std::optional<engine::services::EventParameters> parameters = std::nullopt);
    // A value that is infinite or not a number is sent as 0.
    static void Design(const std::string& path, float value);

    static void OpenDebug();
    static void BuildStart();
    static void BuildFinish(int32_t dogCount, int32_t megaphoneCount, int32_t droneCount);
    static void StationLoadLate(int32_t level);
    static void Upgrade(UpgradeKind kind, int32_t level);
    static void InGameUpgrade(InGameUpgradeKind kind, int32_t level);
    static void InGameSupporter(SupporterKind kind, int32_t count);
    static void CallSuperMan();
    static void CallUfo();
    static void ClaimReward(const std::string& placement, bool ad);
    static void ScalingRewardShown(const std::string& placement, bool succeed, bool questEnabled);
    static void TimeAttackQuestStart();
    static void TimeAttackQuestDone(bool succeed);
    static void TutorialComplete(int32_t level);

    // The station index the common parameters carry: the player's level modulo the number of
    // station templates.
    static int32_t StationIndex();
    // The second progression level: the player's level as four zero-padded digits ("0007").
    static std::string ProgressionLevelText(int32_t level);
};

}  // namespace Tollerby
