#pragma once
// A clean economy for each test: a fresh world (in-memory preferences, a recording notification
// service, no current record), a manual wall clock and small known tables.

#include <gtest/gtest.h>

#include <memory>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"
#include "platform/notify/notification_service.hpp"
#include "platform/storage/preference_store.hpp"

namespace Tollerby::testing {

// 2026-01-01 00:00:00 UTC.
constexpr int64_t kNewYear2026 = 1'767'225'600;

inline void InstallSmallTables() {
    UpgradeManager::Prices[UpgradeKind::TrainSelect] = {300, 300};
    UpgradeManager::Prices[UpgradeKind::WorkerTier] = {10, 20, 40};
    UpgradeManager::Prices[UpgradeKind::UnitIncome] = {100, 200, 400, 800, 1600};     // max 4
    UpgradeManager::Prices[UpgradeKind::OfflineEarning] = {500, 1000, 2000};          // max 2
    UpgradeManager::InGamePrices[InGameUpgradeKind::WorkerCount] = {10, 20, 40, 80};  // max 3
    UpgradeManager::InGamePrices[InGameUpgradeKind::WorkerSpeed] = {15, 30};          // max 1
    UpgradeManager::InGamePrices[InGameUpgradeKind::Package] = {20, 40, 80};          // max 2
    UpgradeManager::SupporterPrices[SupporterKind::WorkerDog] = {5, 10, 20};
    UpgradeManager::stationReward = {20, 22, 25};
    UpgradeManager::timeAttackReward = {10, 11, 12};
    UpgradeManager::progressReward = {1, 5, 3, 6, 2, 6, 3, 7, 1};
    UpgradeManager::craftTimes = {0, 20, 40};
    UpgradeManager::cleanTimes = {0, 10, 20};
    UpgradeManager::buildTimes = {80, 80, 80};
}

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = std::make_shared<engine::MemoryPreferenceStore>();
        world.services().SetPreferences(prefs);
        notes = std::make_shared<engine::notify::RecordingNotificationService>();
        world.services().SetNotifications(notes);
        SaveState::SetClock(&clock);
        InstallSmallTables();
    }

    // Local time is UTC here unless a test builds its own clock.
    engine::ManualWallClock clock{kNewYear2026 * 1000};
    engine::World world;
    std::shared_ptr<engine::IPreferenceStore> prefs;
    std::shared_ptr<engine::notify::RecordingNotificationService> notes;
};

}  // namespace Tollerby::testing
