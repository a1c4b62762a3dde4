#pragma once
// Roadside scenery of the current biome. Pieces enter at the spawn edge `x` at `rate` pieces per
// world unit travelled (a random test each frame, so none while the train stands), scroll with
// the track for 300 units and come back into per-template pools. A biome change rebuilds the
// pools for the new templates; pieces of the old biome still on the track are destroyed when
// they die instead of pooled.
//
// The pools are filled when the biome is first set and refilled as pieces die, so a train
// running through one biome creates and destroys nothing.

#include <cstdint>
#include <vector>

#include "building/crew_interfaces.hpp"
#include "game/range.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace Tollerby {

class ChunkRecycler;
class Deco;

class DecoSpawner : public engine::Component, public Systems::ISceneryList {
public:
    // Travel after which a piece dies.
    static constexpr float kLifeDistance = 300.0f;

    // ---- authored ----------------------------------------------------------------------------
    // The rail strip (also the train's rails).
    engine::Ref<ChunkRecycler> recycler;
    // The current biome's scenery templates; the biome manager sets them.
    std::vector<engine::TemplateRef> decoTemplates;
    // Bands across the track (z intervals) where scenery may stand.
    std::vector<Range> zRanges;
    // World x of the spawn edge, on the side the train travels towards.
    float x = -60.0f;
    // Pieces per world unit travelled; the biome manager thins it during a change.
    float rate = 0.5f;

    // ---- run-time ----------------------------------------------------------------------------
    // The biome the pools hold; -1 until the first.
    int32_t biomeIndex = -1;
    // Pieces now on the track.
    std::vector<engine::Ref<Deco>> decos;
    // Detached pieces ready for reuse, one pool per template.
    std::vector<std::vector<engine::Ref<Deco>>> pool;
    // The pools have been built; nothing spawns before.
    bool isInitial = false;

    // Fills the track with scenery at start-up: ceil((300 - x) * rate) pieces at random places
    // between the spawn edge and the end of their life.
    void InitSpawn();
    // One piece at the spawn edge, placed as if it had already travelled xOffset - x.
    void SpawnOne(float xOffset);
    // A piece has died: it leaves the track and is pooled (or destroyed if of another biome).
    void Died(Deco& deco);
    // Builds count / (number of templates) inactive pieces of every template.
    void InitPool(int32_t count);
    // The pools follow biome `index` (its templates must be set first); nothing if unchanged.
    void BiomeChanged(int32_t index);

    size_t pooledCount() const;

    void Pieces(std::vector<Systems::ISceneryPiece*>& out) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Deco* Create(int32_t templateIndex);
    // World z of a new piece: a random point of a random band.
    float ChooseZ();
};

}  // namespace Tollerby
