/*
 * Checks the economy's numbers for upgrades: what a level is worth, what the next one costs, how
 * high a level can go, and how station numbers turn into biomes, worker times and rewards. Values
 * follow from the level by formula, while prices and rewards are read from tables, and for kinds
 * such as UnitIncome the length of the price table also sets the highest level. The calls are
 * static, so the tables and the source of the catalogue counts are shared state: SetCounts and
 * ClearTables change the answers of the calls after them.
 */
#include "economy/upgrade_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "economy_fixture.hpp"
#include "platform/core/log.hpp"

namespace Tollerby {
namespace {

using testing::EconomyTest;

class UpgradeManagerTest : public EconomyTest {};

// UnitIncome is level + 10. The OfflineEarning rows fit a rate per second of (500 + 1000 *
// 2^level) / 3600, so level 2 gives 4500 / 3600 = 1.25. The kinds without a numeric value answer
// -1, which a caller must not use as an amount.
TEST_F(UpgradeManagerTest, ValuesOfPermanentUpgrades) {
    const struct {
        UpgradeKind kind;
        int level;
        float value;
    } cases[] = {
        {UpgradeKind::UnitIncome, 0, 10.0f},
        {UpgradeKind::UnitIncome, 7, 17.0f},
        {UpgradeKind::OfflineEarning, 0, 1500.0f / 3600.0f},
        {UpgradeKind::OfflineEarning, 1, 2500.0f / 3600.0f},
        {UpgradeKind::OfflineEarning, 2, 1.25f},
        {UpgradeKind::TrainSelect, 0, -1.0f},
        {UpgradeKind::TrainSelect, 5, -1.0f},
        {UpgradeKind::WorkerTier, 3, -1.0f},
        {UpgradeKind::Station, 3, -1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(UpgradeManager::GetValue(c.kind, c.level), c.value)
            << KindName(c.kind) << " level " << c.level;
}

// WorkerCount is level + 1, so level 0 already means one worker. The WorkerSpeed points fit 7 +
// 0.2 * level. Package has no single value and answers -1; its figures come from the three package
// getters.
TEST_F(UpgradeManagerTest, ValuesOfCrewUpgradesAndPackages) {
    EXPECT_FLOAT_EQ(UpgradeManager::GetValue(InGameUpgradeKind::WorkerCount, 0), 1.0f);
    EXPECT_FLOAT_EQ(UpgradeManager::GetValue(InGameUpgradeKind::WorkerCount, 4), 5.0f);
    EXPECT_FLOAT_EQ(UpgradeManager::GetValue(InGameUpgradeKind::WorkerSpeed, 0), 7.0f);
    EXPECT_FLOAT_EQ(UpgradeManager::GetValue(InGameUpgradeKind::WorkerSpeed, 5), 8.0f);
    EXPECT_FLOAT_EQ(UpgradeManager::GetValue(InGameUpgradeKind::Package, 0), -1.0f);
    EXPECT_FLOAT_EQ(UpgradeManager::GetValue(InGameUpgradeKind::Package, 9), -1.0f);

    // Capacity is level / 3 + 1 in whole numbers and the unit count is level + 2: level 5 gives 1
    // + 1 = 2 and 7, level 6 gives 3 and 8. The rows sit on both sides of the steps at 3 and 6.
    const struct {
        int level, capacity, units;
    } packages[] = {{0, 1, 2}, {2, 1, 4}, {3, 2, 5}, {5, 2, 7}, {6, 3, 8}};
    for (const auto& p : packages) {
        EXPECT_EQ(UpgradeManager::GetPackageCapacity(p.level), p.capacity) << "level " << p.level;
        EXPECT_EQ(UpgradeManager::GetPackageUnitCount(p.level), p.units) << "level " << p.level;
        EXPECT_FLOAT_EQ(UpgradeManager::GetPackageInterval(p.level), 3.0f);
    }
}

// The index is the level already owned, so an entry is the price of the step to the next level:
// entry 0, 100, takes UnitIncome from 0 to 1.
TEST_F(UpgradeManagerTest, PricesAreTheEntryAtTheOwnedLevel) {
    EXPECT_EQ(UpgradeManager::GetPrice(UpgradeKind::UnitIncome, 0), 100);
    EXPECT_EQ(UpgradeManager::GetPrice(UpgradeKind::UnitIncome, 4), 1600);  // shown at max, never paid
    EXPECT_EQ(UpgradeManager::GetPrice(InGameUpgradeKind::WorkerCount, 2), 40);
    EXPECT_EQ(UpgradeManager::GetPrice(SupporterKind::WorkerDog, 1), 10);
}

TEST_F(UpgradeManagerTest, ReadsOutsideATableAnswerZeroAndSaySoOnce) {
    // The capture has to start before the first bad read, because a table is reported only once:
    // the two MedivacDrone reads leave one line between them.
    engine::log::Capture capture;
    EXPECT_EQ(UpgradeManager::GetPrice(SupporterKind::MedivacDrone, 0), 0);  // no table at all
    EXPECT_EQ(UpgradeManager::GetPrice(SupporterKind::MedivacDrone, 1), 0);
    EXPECT_EQ(UpgradeManager::GetPrice(UpgradeKind::UnitIncome, -1), 0);
    EXPECT_EQ(UpgradeManager::GetRewardOfStation(3), 0);
    EXPECT_EQ(capture.Matching("SupporterPrices.MedivacDrone").size(), 1u);
    EXPECT_EQ(capture.Matching("stationReward").size(), 1u);
}

// The highest level is the last index, the count minus one, so a kind with no price list gives 0 -
// 1 = -1. A caller has to tell that apart from a real level.
TEST_F(UpgradeManagerTest, MaxLevels) {
    EXPECT_EQ(UpgradeManager::GetMaxLevel(UpgradeKind::Station), 14);  // 15 stations by default
    EXPECT_EQ(UpgradeManager::GetMaxLevel(UpgradeKind::TrainSelect), 1);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(UpgradeKind::WorkerTier), 2);  // default tier count: its price list
    EXPECT_EQ(UpgradeManager::GetMaxLevel(UpgradeKind::UnitIncome), 4);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(UpgradeKind::OfflineEarning), 2);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(InGameUpgradeKind::WorkerCount), 3);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(InGameUpgradeKind::WorkerSpeed), 1);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(SupporterKind::WorkerDog), 2);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(SupporterKind::MegaphoneMan), -1);  // no list: no button
}

// Counts that differ from the defaults of 15 stations, 3 tiers and 3 biomes, so an answer still
// taken from the defaults shows up.
struct FixedCounts final : ICatalogueCounts {
    int32_t stations, tiers, biomes;
    FixedCounts(int32_t s, int32_t t, int32_t b) : stations(s), tiers(t), biomes(b) {}
    int32_t StationLength() const override { return stations; }
    int32_t TierCount() const override { return tiers; }
    int32_t BiomeCount() const override { return biomes; }
};

TEST_F(UpgradeManagerTest, CountsComeFromTheGivenSource) {
    FixedCounts counts(20, 12, 4);
    UpgradeManager::SetCounts(&counts);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(UpgradeKind::Station), 19);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(UpgradeKind::WorkerTier), 11);
    // 15 / 5 = 3 is a valid index among 4 biomes, where the default 3 would wrap it to 0. Station
    // 20 gives 4 % 4 = 0.
    EXPECT_EQ(UpgradeManager::GetBiomeIndex(15), 3);
    EXPECT_EQ(UpgradeManager::GetBiomeIndex(20), 0);
    // The counts object lives on this test's stack, so it is taken out before the test returns;
    // null brings the defaults back. A failed EXPECT does not leave the function, so this line is
    // still reached.
    UpgradeManager::SetCounts(nullptr);
    EXPECT_EQ(UpgradeManager::GetMaxLevel(UpgradeKind::Station), 14);
}

// UnitIncome is held between 0 and its highest level, 4. WorkerTier and Station keep 999 although
// GetMaxLevel answers 2 and 14, so a clamped level of theirs is not sure to be a valid catalogue
// index.
TEST_F(UpgradeManagerTest, ClampLevel) {
    const struct {
        UpgradeKind kind;
        int in, out;
    } cases[] = {
        {UpgradeKind::TrainSelect, 7, 1},    {UpgradeKind::TrainSelect, -1, 0},
        {UpgradeKind::WorkerTier, 999, 999}, {UpgradeKind::Station, 999, 999},
        {UpgradeKind::UnitIncome, -2, 0},    {UpgradeKind::UnitIncome, 3, 3},
        {UpgradeKind::UnitIncome, 9, 4},     {UpgradeKind::OfflineEarning, 2, 2},
        {UpgradeKind::OfflineEarning, 3, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpgradeManager::ClampLevel(c.kind, c.in), c.out) << KindName(c.kind) << " " << c.in;

    EXPECT_EQ(UpgradeManager::ClampLevel(InGameUpgradeKind::WorkerCount, 10), 3);
    EXPECT_EQ(UpgradeManager::ClampLevel(InGameUpgradeKind::WorkerCount, -3), 0);
    EXPECT_EQ(UpgradeManager::ClampLevel(InGameUpgradeKind::Package, 2), 2);
}

TEST_F(UpgradeManagerTest, ClampLevelKeepsLevelsOfAKindWithoutATable) {
    // An empty table would put the highest level at -1, and clamping to that would wipe out a
    // saved level. The upper bound is dropped instead, while the lower bound of 0 still holds.
    UpgradeManager::ClearTables();
    EXPECT_EQ(UpgradeManager::ClampLevel(UpgradeKind::UnitIncome, 12), 12);
    EXPECT_EQ(UpgradeManager::ClampLevel(InGameUpgradeKind::WorkerSpeed, 30), 30);
    EXPECT_EQ(UpgradeManager::ClampLevel(InGameUpgradeKind::WorkerSpeed, -1), 0);
}

// A saved record can hold any 32-bit level (a kind without a table keeps its level), and a
// station count never stops: every value and price stays defined at the ends of the range.
TEST_F(UpgradeManagerTest, ExtremeLevelsSaturateInsteadOfOverflowing) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMostMoney = std::numeric_limits<int64_t>::max();
    // Both sides are 64-bit so that levels and money share one table. Package units at kMax - 1
    // would come to kMax + 1, so they stop at kMax. For the biome at kMin, the C++ remainder keeps
    // the sign: (kMin / 5) % 3 is -1, and adding 3 gives the valid index 2.
    const struct {
        const char* what;
        int64_t got, want;
    } cases[] = {
        {"NextLevel(max) stays", UpgradeManager::NextLevel(kMax), kMax},
        {"NextLevel(max - 1)", UpgradeManager::NextLevel(kMax - 1), kMax},
        {"NextLevel(min)", UpgradeManager::NextLevel(kMin), int64_t{kMin} + 1},
        {"package units at max", UpgradeManager::GetPackageUnitCount(kMax), kMax},
        {"package units at max - 1", UpgradeManager::GetPackageUnitCount(kMax - 1), kMax},
        {"package units at min", UpgradeManager::GetPackageUnitCount(kMin), int64_t{kMin} + 2},
        {"package capacity at max", UpgradeManager::GetPackageCapacity(kMax), kMax / 3 + 1},
        {"price beyond the table", UpgradeManager::GetPrice(UpgradeKind::UnitIncome, kMax), 0},
        {"price below the table", UpgradeManager::GetPrice(InGameUpgradeKind::WorkerCount, kMin), 0},
        {"clamped at max", UpgradeManager::ClampLevel(UpgradeKind::UnitIncome, kMax), 4},
        {"clamped at min", UpgradeManager::ClampLevel(InGameUpgradeKind::WorkerSpeed, kMin), 0},
        {"station levels pass through", UpgradeManager::ClampLevel(UpgradeKind::Station, kMax), kMax},
        {"biome at max", UpgradeManager::GetBiomeIndex(kMax), (kMax / 5) % 3},
        {"biome at min", UpgradeManager::GetBiomeIndex(kMin), (kMin / 5) % 3 + 3},
        {"offline: an ordinary hour", UpgradeManager::GetOfflineEarnings(2, 3600, 1), 4500},
        {"offline: an hour doubled", UpgradeManager::GetOfflineEarnings(2, 3600, 2), 9000},
        {"offline: no time", UpgradeManager::GetOfflineEarnings(2, 0, 2), 0},
        {"offline: time backwards", UpgradeManager::GetOfflineEarnings(2, -3600, 2), 0},
        {"offline: an infinite value", UpgradeManager::GetOfflineEarnings(kMax, 18'000, 1), kMostMoney},
        {"offline: beyond 64 bits", UpgradeManager::GetOfflineEarnings(100, 18'000, 1), kMostMoney},
        {"offline: doubled beyond 64 bits", UpgradeManager::GetOfflineEarnings(50, 18'000, 2), kMostMoney},
        {"offline: only the base rate left", UpgradeManager::GetOfflineEarnings(kMin, 18'000, 2), 5000},
    };
    // In the offline rows 18'000 seconds are five hours. Level 50 earns about 5.6e18, which still
    // fits 64 bits, so it is the doubling that passes the limit of about 9.2e18. At kMin the power
    // of two vanishes and 500 * 5 * 2 = 5000 remains.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    const float values[] = {
        UpgradeManager::GetValue(UpgradeKind::UnitIncome, kMax),
        UpgradeManager::GetValue(UpgradeKind::UnitIncome, kMin),
        UpgradeManager::GetValue(InGameUpgradeKind::WorkerCount, kMax),
        UpgradeManager::GetValue(InGameUpgradeKind::WorkerSpeed, kMin),
    };
    // Floats near 2^31 lie at least 128 apart, so the added 10 is lost in rounding. What this
    // tells apart is about +2.1e9 from the negative number a 32-bit wrap would give.
    EXPECT_FLOAT_EQ(values[0], static_cast<float>(int64_t{kMax} + 10)) << "counted on, not wrapped";
    EXPECT_FLOAT_EQ(values[1], static_cast<float>(int64_t{kMin} + 10));
    EXPECT_FLOAT_EQ(values[2], static_cast<float>(int64_t{kMax} + 1));
    EXPECT_TRUE(std::isfinite(values[3]));
}

// The index is station / 5 modulo the biome count, 3 by default: 14 / 5 = 2, 15 / 5 = 3 wraps to
// 0, and 31 / 5 = 6 wraps to 0 too.
TEST_F(UpgradeManagerTest, BiomeIndexChangesEveryFifthStationAndWraps) {
    const std::pair<int, int> cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 0}, {31, 0}};
    for (const auto& [station, biome] : cases)
        EXPECT_EQ(UpgradeManager::GetBiomeIndex(station), biome) << station;
}

// The rows fit craft = 0.8 + 0.2 * station - 0.02 * tier and clean = 0.4 + 0.1 * station. Tier 5
// at station 2 gives 0.8 + 0.4 - 0.1 = 1.1 and 0.6.
TEST_F(UpgradeManagerTest, WorkerTimes) {
    const struct {
        int tier, station;
        float craft, clean;
    } cases[] = {
        {0, 0, 0.8f, 0.4f},
        {10, 1, 0.8f, 0.5f},  // 0.2 + 0.8 - 0.2
        {5, 2, 1.1f, 0.6f},
    };
    for (const auto& c : cases) {
        // The results come back through these arguments. None of the expected times is 0, so an
        // output left unwritten fails.
        float craft = 0, clean = 0, build = 0;
        UpgradeManager::GetWorkerTimesOfWorkerTier(c.tier, c.station, craft, clean, build);
        EXPECT_NEAR(craft, c.craft, 1e-5f) << "tier " << c.tier << " station " << c.station;
        EXPECT_NEAR(clean, c.clean, 1e-5f);
        EXPECT_FLOAT_EQ(build, 0.8f);
    }
}

// BiomeIndexMod agrees with the five-station steps the biome tests expect, so a change to it has
// to be carried into those tests as well.
TEST_F(UpgradeManagerTest, RewardsAndConstants) {
    EXPECT_EQ(UpgradeManager::GetRewardOfStation(1), 22);
    EXPECT_EQ(UpgradeManager::GetRewardOfTimeAttack(2), 12);
    EXPECT_EQ(UpgradeManager::GetRewardOfProgress(4), 2);
    EXPECT_EQ(UpgradeManager::GetEnergyReturnFromFixingWorker(), 50);
    EXPECT_EQ(UpgradeManager::GetMaxForemanBuffCount(), 5);
    EXPECT_EQ(UpgradeManager::LabAppearLevel, 1);
    EXPECT_EQ(UpgradeManager::WorkshopAppearLevel, 4);
    EXPECT_EQ(UpgradeManager::BiomeIndexMod, 5);
}

}  // namespace
}  // namespace Tollerby
