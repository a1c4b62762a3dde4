#pragma once
// The counts the upgrade catalogue needs from the rest of the game: how many station templates,
// worker tiers and biomes there are. The station list, the tier meshes and the biome list each
// answer for themselves once they exist; until then the defaults below stand in, so the
// catalogue can be used and tested on its own.

#include <cstdint>

namespace Tollerby {

class ICatalogueCounts {
public:
    virtual ~ICatalogueCounts() = default;
    // Number of station templates (the station list's length).
    virtual int32_t StationLength() const = 0;
    // Number of worker tiers times ranks.
    virtual int32_t TierCount() const = 0;
    // Number of biomes in the biome list.
    virtual int32_t BiomeCount() const = 0;
};

// 15 stations in 3 biomes of 5; the tier count is the length of the worker tier price list
// (the table is authored to cover every tier), or 1 while no table is loaded.
class DefaultCatalogueCounts final : public ICatalogueCounts {
public:
    int32_t StationLength() const override { return 15; }
    int32_t TierCount() const override;
    int32_t BiomeCount() const override { return 3; }
};

}  // namespace Tollerby
