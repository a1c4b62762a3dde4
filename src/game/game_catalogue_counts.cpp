/*
 * Answers the three catalogue counts live from the managers held by the game, asking again on each
 * call, so an answer can change from the default to the real count once a manager has registered.
 */
#include "game/game_catalogue_counts.hpp"

#include "building/worker_manager.hpp"
#include "building/worker_tier_manager.hpp"
#include "game/game.hpp"
#include "journey/biome_manager.hpp"
#include "journey/station_manager.hpp"

namespace Tollerby {

int32_t GameCatalogueCounts::StationLength() const {
    const Systems::StationManager* stations = game_.stations.get();
    // A registered manager that still counts 0 is treated like a missing one.
    if (stations && stations->StationLength() > 0) return stations->StationLength();
    return defaults_.StationLength();
}

int32_t GameCatalogueCounts::TierCount() const {
    const Systems::WorkerManager* workers = game_.workers.get();
    // The worker manager may be there before its tier manager; either gap leads to the default.
    const Systems::WorkerTierManager* tiers = workers ? workers->tierManager.get() : nullptr;
    if (tiers && tiers->TierCount() > 0) return tiers->TierCount();
    return defaults_.TierCount();
}

int32_t GameCatalogueCounts::BiomeCount() const {
    const BiomeManager* biomes = game_.biome.get();
    if (biomes && biomes->BiomeCount() > 0) return biomes->BiomeCount();
    return defaults_.BiomeCount();
}

}  // namespace Tollerby
