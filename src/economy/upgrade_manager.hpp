#pragma once
// The price and value catalogue: what each level of each upgrade costs and is worth, how far a
// kind goes, what stations and quests pay, and how long workers take. Class-level only; its
// tables and the source of its counts are the current world's (GameState::upgradeTables), which
// the table loader puts in place once, before the saved record is first read (loading clamps
// saved levels against the table lengths). A World made in a test starts with empty tables.
//
// The catalogue checks indices only where a wrong one would read outside a table: such a read
// logs one developer line and answers 0 (see upgrade_manager.cpp).

#include <cstdint>
#include <map>
#include <vector>

#include "economy/catalogue_counts.hpp"
#include "economy/kinds.hpp"
#include "economy/upgrade_tables.hpp"

namespace Tollerby {

class Game;

class UpgradeManager {
public:
    UpgradeManager() = delete;

    // Player levels from which the second (lab) and third (workshop) upgrade tabs appear.
    static constexpr int32_t LabAppearLevel = 1;
    static constexpr int32_t WorkshopAppearLevel = 4;
    // Stations per biome.
    static constexpr int32_t BiomeIndexMod = 5;

    // The current world's tables; empty until the loader has run.
    static UpgradeTables& Tables() { return CurrentUpgradeTables(); }
    static constexpr CurrentTable<std::map<UpgradeKind, std::vector<int64_t>>, &UpgradeTables::Prices>
        Prices{};
    static constexpr CurrentTable<std::map<InGameUpgradeKind, std::vector<int64_t>>,
                                  &UpgradeTables::InGamePrices>
        InGamePrices{};
    static constexpr CurrentTable<std::map<SupporterKind, std::vector<int64_t>>,
                                  &UpgradeTables::SupporterPrices>
        SupporterPrices{};
    static constexpr CurrentTable<std::vector<int64_t>, &UpgradeTables::stationReward> stationReward{};
    static constexpr CurrentTable<std::vector<int64_t>, &UpgradeTables::timeAttackReward> timeAttackReward{};
    static constexpr CurrentTable<std::vector<int64_t>, &UpgradeTables::progressReward> progressReward{};
    static constexpr CurrentTable<std::vector<int64_t>, &UpgradeTables::craftTimes> craftTimes{};
    static constexpr CurrentTable<std::vector<int64_t>, &UpgradeTables::cleanTimes> cleanTimes{};
    static constexpr CurrentTable<std::vector<int64_t>, &UpgradeTables::buildTimes> buildTimes{};

    // Empties every table of the current world (a test that wants a catalogue without them).
    static void ClearTables() { Tables() = {}; }

    // Where the current world's station, tier and biome counts come from; null restores the
    // defaults. The pointer is not owned and must outlive its use.
    static void SetCounts(const ICatalogueCounts* counts);
    static const ICatalogueCounts& Counts();

    // ---- prices: entry `level` of the kind's list, the price of level + 1 ----------------------
    static int64_t GetPrice(UpgradeKind kind, int32_t level);
    static int64_t GetPrice(InGameUpgradeKind kind, int32_t level);
    static int64_t GetPrice(SupporterKind kind, int32_t level);

    // ---- values ---------------------------------------------------------------------------------
    // OfflineEarning: money per second away; UnitIncome: base money per block; others -1.
    static float GetValue(UpgradeKind kind, int32_t level);
    // WorkerSpeed: level * 0.2 + 7; WorkerCount: level + 1; Package: -1.
    static float GetValue(InGameUpgradeKind kind, int32_t level);
    // Money paid for `seconds` away at OfflineEarning `level`: the value per second times the
    // seconds, truncated, times `factor` (2 with the doubling perk); held at the 64-bit limit,
    // never negative.
    static int64_t GetOfflineEarnings(int32_t level, int32_t seconds, int64_t factor);
    // Seconds between deposit refills.
    static float GetPackageInterval(int32_t level);
    static int32_t GetPackageUnitCount(int32_t level);
    static int32_t GetPackageCapacity(int32_t level);

    // ---- limits ---------------------------------------------------------------------------------
    static int32_t GetMaxLevel(const Game* game, UpgradeKind kind);
    static int32_t GetMaxLevel(const Game* game, InGameUpgradeKind kind);
    static int32_t GetMaxLevel(const Game* game, SupporterKind kind);
    static int32_t GetMaxLevel(UpgradeKind kind) { return GetMaxLevel(nullptr, kind); }
    static int32_t GetMaxLevel(InGameUpgradeKind kind) { return GetMaxLevel(nullptr, kind); }
    static int32_t GetMaxLevel(SupporterKind kind) { return GetMaxLevel(nullptr, kind); }
    // Station and WorkerTier pass through; other kinds are clamped to [0, max level]. A kind
    // whose price list is not loaded has no bound, and the level is kept (never below 0).
    static int32_t ClampLevel(UpgradeKind kind, int32_t level);
    static int32_t ClampLevel(InGameUpgradeKind kind, int32_t level);

    // The level after `level` (a station finished, an upgrade bought); the last 32-bit level
    // stays where it is rather than wrapping to a negative one.
    static int32_t NextLevel(int32_t level);

    // ---- stations and workers -------------------------------------------------------------------
    // (level / BiomeIndexMod) modulo the number of biomes; callers pass the station index.
    static int32_t GetBiomeIndex(const Game* game, int32_t level);
    static int32_t GetBiomeIndex(int32_t level) { return GetBiomeIndex(nullptr, level); }
    // Fetch, clean and build seconds of a worker of `tier` at `station`.
    static void GetWorkerTimesOfWorkerTier(int32_t tier, int32_t station, float& craft, float& clean,
                                           float& build);
    static int64_t GetRewardOfStation(int32_t station);
    static int64_t GetRewardOfTimeAttack(int32_t station);
    // Reward code of marker `index` (station * 3 + marker): 1 dog, 2 drone, 3 megaphone, else crystals.
    static int64_t GetRewardOfProgress(int32_t index);
    // Money paid when the player repairs a broken worker.
    static int64_t GetEnergyReturnFromFixingWorker() { return 50; }
    // The most workers one area speed boost may affect.
    static int32_t GetMaxForemanBuffCount() { return 5; }
};

}  // namespace Tollerby
