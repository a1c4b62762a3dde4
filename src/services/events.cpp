/*
 * Turns game actions into named reports. A typical method calls Track, which adds the player's
 * saved state and queues the event in the hub, then Design, which sends a path and a value at
 * once. Building a station reports progression in place of a design event. Names and paths are
 * assembled from text pieces and kind names, so renaming a kind or a placement changes what the
 * services receive.
 */
#include "services/events.hpp"

#include <fmt/format.h>

#include <cmath>

#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "services/ad.hpp"

namespace Tollerby {

namespace services = engine::services;

namespace {

template <class E>
services::EnumMember Member(E kind) {
    // The parameter carries both the kind's name and its number.
    return {std::string(KindName(kind)), static_cast<int32_t>(kind)};
}

services::EventParameters Own(
    std::initializer_list<std::pair<const char*, services::ParameterValue>> entries) {
    services::EventParameters p;
    for (const auto& [name, value] : entries) p.Set(name, value);
    return p;
}

const char* SuccessOrFail(bool succeed) {
    return succeed ? "Success" : "Fail";
}

// Bypasses the hub's queue, so it neither waits for the social service nor needs a live hub.
void Progression(services::ProgressionStatus status) {
    Ad::Services()->designAnalytics->AddProgressionEvent(
        status, RAMBLEWICK_VERSION, Events::ProgressionLevelText(SaveState::Instance().level));
}

}  // namespace

int32_t Events::StationIndex() {
    const int32_t count = UpgradeManager::Counts().StationLength();
    const int32_t level = SaveState::Instance().level;
    // Without station templates the modulo below would divide by zero.
    if (count <= 0) return 0;
    const int32_t index = level % count;
    // The remainder takes the sign of the level. With 5 stations, level 12 gives 2, while level -1
    // gives -1 and is lifted to 4.
    return index < 0 ? index + count : index;
}

std::string Events::ProgressionLevelText(int32_t level) {
    // Four is a minimum width: 12345 keeps all five digits.
    return fmt::format("{:04d}", level);
}

void Events::Track(const std::string& name, float value,
                   std::optional<services::EventParameters> parameters) {
    // Without parameters of its own the event starts from an empty set, so the common entries
    // below have somewhere to go.
    if (!parameters) parameters.emplace();
    // The event's own entries, the four below and one per upgrade kind.
    parameters->Reserve(parameters->size() + 4 + static_cast<size_t>(KindCount<UpgradeKind>()));
    const SaveState& save = SaveState::Instance();
    parameters->Set("isDebugUser", save.debugUser);
    parameters->Set("stationIndex", StationIndex());
    parameters->Set("level", save.level);
    parameters->Set("money", save.money);
    // Casting the counter to a kind relies on the enumeration running from 0 without gaps.
    for (int32_t i = 0; i < KindCount<UpgradeKind>(); ++i) {
        const auto kind = static_cast<UpgradeKind>(i);
        parameters->Set(std::string(KindName(kind)), save.upgrades.Get(kind));
    }
    // The flag stays off because the reports send design events themselves, under their own paths;
    // turning it on would add a second one, "Event:<name>".
    Ad::LogEvent(name, value, std::move(parameters), /*sendDesign=*/false);
}

void Events::Design(const std::string& path, float value) {
    Ad::Services()->designAnalytics->AddDesignEvent(path, std::isfinite(value) ? value : 0.0f);
}

void Events::OpenDebug() {
    Track("DebugPanel", 0);
    Design("Debug:Open", 0);
}

void Events::BuildStart() {
    Track("BuildStart", 0);
    Progression(services::ProgressionStatus::Start);
}

void Events::BuildFinish(int32_t dogCount, int32_t megaphoneCount, int32_t droneCount) {
    auto p = Own({{"dogCount", dogCount}, {"megaphoneCount", megaphoneCount}, {"droneCount", droneCount}});
    const SaveState& save = SaveState::Instance();
    for (int32_t i = 0; i < KindCount<InGameUpgradeKind>(); ++i) {
        const auto kind = static_cast<InGameUpgradeKind>(i);
        // Stored under the bare kind name. Track adds the permanent upgrades the same way
        // afterwards, so a name found in both enumerations would end up with the permanent level.
        p.Set(std::string(KindName(kind)), save.inGameUpgrades.Get(kind));
    }
    Track("BuildFinish", 0, std::move(p));
    Progression(services::ProgressionStatus::Complete);
}

void Events::StationLoadLate(int32_t level) {
    Track("StationLoadLate", static_cast<float>(level), Own({{"level", level}}));
    // The level is part of the path, so each level reports under its own: level 12 sends
    // "Perf:StationLoadLate:12".
    Design(fmt::format("Perf:StationLoadLate:{0}", level), 0);
}

void Events::Upgrade(UpgradeKind kind, int32_t level) {
    Track("Upgrade", 0, Own({{"kind", Member(kind)}, {"level", level}}));
    Design(fmt::format("Game:Upgrade:{0}", KindName(kind)), static_cast<float>(level));
}

void Events::InGameUpgrade(InGameUpgradeKind kind, int32_t level) {
    Track("UpgradeInGame", 0, Own({{"kind", Member(kind)}, {"level", level}}));
    // No colon before the member name: the path has always been sent this way.
    Design(fmt::format("Game:UpgradeInGame{0}", KindName(kind)), static_cast<float>(level));
}

void Events::InGameSupporter(SupporterKind kind, int32_t count) {
    Track("SupporterInGame", 0, Own({{"kind", Member(kind)}, {"count", count}}));
    // As with in-game upgrades, the kind name follows without a colon.
    Design(fmt::format("Game:SupporterInGame{0}", KindName(kind)), static_cast<float>(count));
}

void Events::CallSuperMan() {
    Track("CallSuper", 0);
    Design("Game:CallSuper", 0);
}

void Events::CallUfo() {
    Track("CallUfo", 0);
    Design("Game:CallUfo", 0);
}

void Events::ClaimReward(const std::string& placement, bool ad) {
    // For a placement "Gift" claimed with `ad` set, the event is "GiftAdClaim" and the path
    // "RV:Gift:AdClaim".
    const char* how = ad ? "AdClaim" : "Claim";
    Track(placement + how, 0);
    Design("RV:" + placement + ":" + how, 0);
}

void Events::ScalingRewardShown(const std::string& placement, bool succeed, bool questEnabled) {
    Track(placement + SuccessOrFail(succeed), 0, Own({{"questEnabled", questEnabled}}));
    // A failed "Gift" with the quest enabled sends the event "GiftFail" and the path
    // "RV:Gift:Fail:QuestOn".
    Design("RV:" + placement + ":" + SuccessOrFail(succeed) + ":Quest" + (questEnabled ? "On" : "Off"), 0);
}

void Events::TimeAttackQuestStart() {
    Track("Quest Start", 0);
    Design("Quest:Start", 0);
}

void Events::TimeAttackQuestDone(bool succeed) {
    Track(std::string("Quest") + SuccessOrFail(succeed), 0);
    // A won quest sends the event "QuestSuccess" and the path "Quest:Success".
    Design(std::string("Quest:") + SuccessOrFail(succeed), 0);
}

void Events::TutorialComplete(int32_t level) {
    Track("Tutorial level", 0, Own({{"level", level}}));
    Design(fmt::format("Tutorial level:{0}", level), 0);
}

}  // namespace Tollerby
