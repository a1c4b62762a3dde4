#include "economy/upgrade_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/game_state.hpp"
#include "platform/core/log.hpp"
#include "platform/core/saturating.hpp"

namespace Tollerby {

UpgradeTables& CurrentUpgradeTables() {
    return GameState::Current().upgradeTables;
}

namespace {

// A read outside a table answers 0 and says so once per table and world, so a gap in the
// authored data shows up in the log without flooding it from per-frame callers.
int64_t Entry(const std::vector<int64_t>& table, int64_t index, const std::string& name) {
    if (index >= 0 && static_cast<size_t>(index) < table.size()) return table[static_cast<size_t>(index)];
    if (GameState::Current().ReportOnce("upgrade table " + name))
        engine::log::Error("upgrade table {} has no entry {} (it holds {}); using 0", name, index,
                           table.size());
    return 0;
}

template <class K>
int64_t PriceEntry(const std::map<K, std::vector<int64_t>>& prices, K kind, int32_t level,
                   const char* group) {
    static const std::vector<int64_t> none;
    auto it = prices.find(kind);
    return Entry(it != prices.end() ? it->second : none, level,
                 std::string(group) + "." + std::string(KindName(kind)));
}

template <class K>
int32_t LastIndex(const std::map<K, std::vector<int64_t>>& prices, K kind) {
    auto it = prices.find(kind);
    return it == prices.end() ? -1 : static_cast<int32_t>(it->second.size()) - 1;
}

// Clamp to [0, max]; with no table (max < 0) there is no bound, and the level is kept.
int32_t ClampTo(int32_t level, int32_t max) {
    if (max < 0) return std::max(level, 0);
    return std::clamp(level, 0, max);
}

}  // namespace

int32_t DefaultCatalogueCounts::TierCount() const {
    const auto& prices = UpgradeManager::Tables().Prices;
    const auto it = prices.find(UpgradeKind::WorkerTier);
    return it == prices.end() || it->second.empty() ? 1 : static_cast<int32_t>(it->second.size());
}

void UpgradeManager::SetCounts(const ICatalogueCounts* counts) {
    GameState::Current().catalogueCounts = counts;
}

const ICatalogueCounts& UpgradeManager::Counts() {
    static const DefaultCatalogueCounts defaults;  // no state: it reads the current tables
    const ICatalogueCounts* counts = GameState::Current().catalogueCounts;
    return counts ? *counts : defaults;
}

int64_t UpgradeManager::GetPrice(UpgradeKind kind, int32_t level) {
    return PriceEntry(Tables().Prices, kind, level, "Prices");
}
int64_t UpgradeManager::GetPrice(InGameUpgradeKind kind, int32_t level) {
    return PriceEntry(Tables().InGamePrices, kind, level, "InGamePrices");
}
int64_t UpgradeManager::GetPrice(SupporterKind kind, int32_t level) {
    return PriceEntry(Tables().SupporterPrices, kind, level, "SupporterPrices");
}

float UpgradeManager::GetValue(UpgradeKind kind, int32_t level) {
    switch (kind) {
        case UpgradeKind::OfflineEarning:
            // Computed in float as authored: 2^level, times 1000, plus 500, over an hour.
            return (std::pow(2.0f, static_cast<float>(level)) * 1000.0f + 500.0f) / 3600.0f;
        case UpgradeKind::UnitIncome:
            return static_cast<float>(static_cast<int64_t>(level) + 10);
        default:
            return -1.0f;
    }
}

float UpgradeManager::GetValue(InGameUpgradeKind kind, int32_t level) {
    switch (kind) {
        case InGameUpgradeKind::WorkerSpeed:
            return static_cast<float>(level) * 0.2f + 7.0f;
        case InGameUpgradeKind::WorkerCount:
            return static_cast<float>(static_cast<int64_t>(level) + 1);
        default:
            return -1.0f;
    }
}

float UpgradeManager::GetPackageInterval(int32_t /*level*/) {
    return 3.0f;
}
int32_t UpgradeManager::GetPackageUnitCount(int32_t level) {
    return engine::SaturateToInt32(static_cast<int64_t>(level) + 2);
}
int32_t UpgradeManager::GetPackageCapacity(int32_t level) {
    return level / 3 + 1;
}

int64_t UpgradeManager::GetOfflineEarnings(int32_t level, int32_t seconds, int64_t factor) {
    // Single precision before truncation, as the figure has always been computed. A level far
    // beyond the table makes the value infinite, and a product past the 64-bit range cannot be
    // converted: both are held at the 64-bit limit.
    const float product = GetValue(UpgradeKind::OfflineEarning, level) * static_cast<float>(seconds);
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    if (!(product > 0.0f)) return 0;  // also NaN
    // 2^63 is exactly a float; everything below it converts.
    const int64_t amount =
        product >= 9.223372036854775808e18f ? kMost : static_cast<int64_t>(std::trunc(product));
    return engine::SaturatingMul(amount, std::max<int64_t>(factor, 0));
}

int32_t UpgradeManager::NextLevel(int32_t level) {
    return engine::SaturateToInt32(static_cast<int64_t>(level) + 1);
}

int32_t UpgradeManager::GetMaxLevel(const Game* /*game*/, UpgradeKind kind) {
    switch (kind) {
        case UpgradeKind::Station:
            return Counts().StationLength() - 1;
        case UpgradeKind::TrainSelect:
            return 1;
        case UpgradeKind::WorkerTier:
            return Counts().TierCount() - 1;
        default:
            return LastIndex(Tables().Prices, kind);
    }
}

int32_t UpgradeManager::GetMaxLevel(const Game* /*game*/, InGameUpgradeKind kind) {
    return LastIndex(Tables().InGamePrices, kind);
}

int32_t UpgradeManager::GetMaxLevel(const Game* /*game*/, SupporterKind kind) {
    return LastIndex(Tables().SupporterPrices, kind);
}

int32_t UpgradeManager::ClampLevel(UpgradeKind kind, int32_t level) {
    if (kind == UpgradeKind::Station || kind == UpgradeKind::WorkerTier) return level;
    return ClampTo(level, GetMaxLevel(kind));
}

int32_t UpgradeManager::ClampLevel(InGameUpgradeKind kind, int32_t level) {
    return ClampTo(level, GetMaxLevel(kind));
}

int32_t UpgradeManager::GetBiomeIndex(const Game* /*game*/, int32_t level) {
    const int32_t biomes = Counts().BiomeCount();
    if (biomes <= 0) return 0;
    // Station indices are never negative; a negative one still lands inside the biome list.
    const int32_t index = (level / BiomeIndexMod) % biomes;
    return index < 0 ? index + biomes : index;
}

void UpgradeManager::GetWorkerTimesOfWorkerTier(int32_t tier, int32_t station, float& craft, float& clean,
                                                float& build) {
    craft = static_cast<float>(Entry(Tables().craftTimes, station, "craftTimes")) * 0.01f + 0.8f -
            0.02f * static_cast<float>(tier);
    clean = static_cast<float>(Entry(Tables().cleanTimes, station, "cleanTimes")) * 0.01f + 0.4f;
    build = 0.8f;
}

int64_t UpgradeManager::GetRewardOfStation(int32_t station) {
    return Entry(Tables().stationReward, station, "stationReward");
}

int64_t UpgradeManager::GetRewardOfTimeAttack(int32_t station) {
    return Entry(Tables().timeAttackReward, station, "timeAttackReward");
}

int64_t UpgradeManager::GetRewardOfProgress(int32_t index) {
    return Entry(Tables().progressReward, index, "progressReward");
}

}  // namespace Tollerby
