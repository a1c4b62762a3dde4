#pragma once
// The counts the upgrade catalogue reads, answered by the game's own managers once they are
// registered: the station list's length, the worker tiers' count and the biome list's length.
// Until a manager is there the catalogue's defaults answer.

#include "economy/catalogue_counts.hpp"

namespace Tollerby {

class Game;

class GameCatalogueCounts final : public ICatalogueCounts {
public:
    explicit GameCatalogueCounts(const Game& game) : game_(game) {}
    int32_t StationLength() const override;
    int32_t TierCount() const override;
    int32_t BiomeCount() const override;

private:
    const Game& game_;
    DefaultCatalogueCounts defaults_;
};

}  // namespace Tollerby
