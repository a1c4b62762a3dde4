#pragma once
// A piece of roadside scenery: it scrolls with the track like any attached object, and when it
// dies (past its distance, or cleaned off a building site) it goes back to the spawner that made
// it, which pools it or, once the biome has changed, destroys it.

#include <cstdint>

#include "building/crew_interfaces.hpp"
#include "journey/recycler_attached.hpp"
#include "platform/core/ref.hpp"

namespace Tollerby {

class DecoSpawner;

class Deco : public RecyclerAttached, public Systems::ISceneryPiece {
public:
    // ---- run-time ----------------------------------------------------------------------------
    engine::Ref<DecoSpawner> spawner;
    // The biome it was made for.
    int32_t biomeIndex = 0;
    // Its template's index in the spawner's list.
    int32_t index = 0;

    void Die() override;
    engine::Component& PieceComponent() override { return *this; }
};

}  // namespace Tollerby
