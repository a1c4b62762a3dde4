// The upgrade tables: the first part of the input is the table index, the others its number
// tables "Tables/T1" … "Tables/T4".
#include <cstdint>
#include <limits>

#include "economy/table_upgrade_loader.hpp"
#include "economy/upgrade_manager.hpp"
#include "fuzz_support.hpp"
#include "platform/core/world.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = fuzz::Parts(fuzz::Text(data, size));
    fuzz::WriteFile("Tables/UpgradeTables.json", parts[0]);
    for (size_t i = 1; i <= 4; ++i)
        fuzz::WriteFile("Tables/T" + std::to_string(i) + ".json",
                        i < parts.size() ? parts[i] : std::string());
    engine::World world{engine::World::Options{1, fuzz::Scratch().string()}};
    Tollerby::TableUpgradeLoader::LoadInto(world);
    // Every lookup the game makes stays in range whatever the tables held, at any level.
    using Tollerby::UpgradeManager;
    for (int32_t level :
         {std::numeric_limits<int32_t>::min(), -1, 0, 1, 7, 1 << 30, std::numeric_limits<int32_t>::max()}) {
        for (auto kind : {Tollerby::UpgradeKind::Station, Tollerby::UpgradeKind::TrainSelect,
                          Tollerby::UpgradeKind::UnitIncome, Tollerby::UpgradeKind::OfflineEarning}) {
            (void)UpgradeManager::ClampLevel(kind, level);
            (void)UpgradeManager::GetValue(kind, level);
            (void)UpgradeManager::GetPrice(kind, level);
        }
        for (auto kind : {Tollerby::InGameUpgradeKind::WorkerCount, Tollerby::InGameUpgradeKind::WorkerSpeed})
            (void)UpgradeManager::GetValue(kind, UpgradeManager::ClampLevel(kind, level));
        (void)UpgradeManager::GetPackageUnitCount(level);
        (void)UpgradeManager::GetPackageCapacity(level);
        (void)UpgradeManager::NextLevel(level);
        (void)UpgradeManager::GetBiomeIndex(level);
        (void)UpgradeManager::GetOfflineEarnings(level, 18'000, 2);
    }
    return 0;
}
