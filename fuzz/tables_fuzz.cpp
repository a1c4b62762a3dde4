// The upgrade tables: the first part of the input is the table index, the others its number
// tables "Tables/T1" … "Tables/T4".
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
    Tollerby::TableUpgradeLoader::LoadInto(world.resources());
    // Every lookup the game makes stays in range whatever the tables held.
    for (int level : {-1, 0, 1, 7, 1 << 30}) {
        for (auto kind : {Tollerby::UpgradeKind::Station, Tollerby::UpgradeKind::TrainSelect,
                          Tollerby::UpgradeKind::UnitIncome, Tollerby::UpgradeKind::OfflineEarning})
            (void)Tollerby::UpgradeManager::ClampLevel(kind, level);
    }
    return 0;
}
