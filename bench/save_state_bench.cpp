// Save and Load of a full saved record through the in-memory preference store.
// Goal: each under 1 ms in a release build.

#include <benchmark/benchmark.h>

#include <memory>

#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

using Tollerby::SaveState;

// Gives every kind in the upgrade and supporter tables a non-zero value: kind 0 gets 1, 1, 2 and 3
// across the four tables, kind 1 gets 2, 3, 3 and 4.
std::shared_ptr<SaveState> FullRecord() {
    using namespace Tollerby;
    auto s = std::make_shared<SaveState>();
    s->level = 123;
    // This amount needs 40 bits, so a 32-bit integer field could not hold it.
    s->money = 987654321098;
    s->gem = 45678;
    s->buildingBlockCount = 311;
    for (int32_t k = 0; k < KindCount<UpgradeKind>(); ++k)
        s->upgrades.Set(static_cast<UpgradeKind>(k), k + 1);
    for (int32_t k = 0; k < KindCount<InGameUpgradeKind>(); ++k)
        s->inGameUpgrades.Set(static_cast<InGameUpgradeKind>(k), 2 * k + 1);
    for (int32_t k = 0; k < KindCount<SupporterKind>(); ++k) {
        s->supportersCount.Set(static_cast<SupporterKind>(k), k + 2);
        s->supportersUpgrade.Set(static_cast<SupporterKind>(k), k + 3);
    }
    s->tutorials.Set(TutorialKind::Fix, true);
    s->tutorialLevel = 3;
    s->rvBoostEndTime = 1767229200;
    return s;
}

struct Setup {
    engine::ManualWallClock clock;
    engine::World world;
    Setup() {
        engine::log::SetConsoleOutput(false);
        // SaveState is handed this member's address, so the Setup object has to stay alive through
        // the timed calls.
        SaveState::SetClock(&clock);
        // The price tables are static and assign replaces their contents, so a second Setup leaves
        // 60, 12 and 30 entries again instead of appending.
        Tollerby::UpgradeManager::Prices[Tollerby::UpgradeKind::UnitIncome].assign(60, 100);
        Tollerby::UpgradeManager::Prices[Tollerby::UpgradeKind::OfflineEarning].assign(12, 100);
        Tollerby::UpgradeManager::InGamePrices[Tollerby::InGameUpgradeKind::WorkerCount].assign(30, 100);
    }
};

void BM_SaveFullRecord(benchmark::State& state) {
    Setup setup;
    auto record = FullRecord();
    for (auto _ : state) SaveState::SetInstance(record);
    // Serialised once more after the loop, so measuring the size adds nothing to the timing.
    state.SetLabel(std::to_string(record->ToStoredText().size()) + " bytes");
}
BENCHMARK(BM_SaveFullRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state) {
    Setup setup;
    // One untimed save gives every Load below the same full record to read.
    SaveState::Save(*FullRecord());
    for (auto _ : state) {
        auto loaded = SaveState::Load();
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
