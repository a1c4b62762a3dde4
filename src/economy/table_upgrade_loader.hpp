#pragma once
// Puts the authored upgrade tables into the catalogue, once, when the component is created
// (ahead of the first frame, so before the saved record is first read).
//
// The authored members come from the content file named by `source` ("Tables/UpgradeTables"):
//   {"outGamePrices": {"TrainSelect": "Tables/Prices_TrainSelect", ...},
//    "inGamePrices": {...}, "supporterPrices": {...},
//    "stationReward": "Tables/StationReward", "timeAttackReward": ..., "progressReward": ...,
//    "craftTimes": ..., "cleanTimes": ..., "buildTimes": ...}
// Each name is a NumberTable file {"values": [whole numbers]}. A missing file, a missing list,
// a wrong type or a value out of range gives one error line naming the file and the entry, and
// that table is left out (empty) rather than filled with invented values; the game goes on.

#include <string>
#include <utility>
#include <vector>

#include "economy/kinds.hpp"
#include "economy/number_table.hpp"
#include "economy/upgrade_tables.hpp"
#include "platform/core/component.hpp"

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace Tollerby {

class TableUpgradeLoader : public engine::Component {
public:
    // The authored dictionaries, in authored order (a later entry of the same kind wins).
    using A = std::vector<std::pair<UpgradeKind, NumberTable>>;
    using B = std::vector<std::pair<InGameUpgradeKind, NumberTable>>;
    using C = std::vector<std::pair<SupporterKind, NumberTable>>;

    // Content file holding the tables below.
    std::string source = "Tables/UpgradeTables";

    A outGamePrices;
    B inGamePrices;
    C supporterPrices;
    NumberTable stationReward;
    NumberTable timeAttackReward;
    NumberTable progressReward;
    NumberTable craftTimes;
    NumberTable cleanTimes;
    NumberTable buildTimes;

    // Reads `source` into the members above; false (with error lines) when anything was left out.
    bool ReadTables(engine::Resources& resources);
    // Copies the members into `into`, replacing what it held.
    void Apply(UpgradeTables& into) const;

    // Reads the tables from `world`'s content and applies them to its catalogue, without a scene
    // (tools, benchmarks, start-up checks).
    static bool LoadInto(engine::World& world, const std::string& source = "Tables/UpgradeTables");

protected:
    void Awake() override;
};

}  // namespace Tollerby
