#pragma once
// The biome: the scenery theme of the road (ground colours, particle effects, scenery
// templates). A change fades the ground towards the new biome's colours, thins the scenery out
// to nothing over the first half, swaps the templates and particles at the midpoint and brings
// the scenery back over the second half. `Changing` holds from the call (its delay included)
// until the change is complete; the cycle waits on it.

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace engine {
class ParticleSystem;
}

namespace Tollerby {

class MaterialTransition;

struct BiomeInfo {
    // The ground material of the biome (a name of content/Models/Materials.json).
    std::string ground;
    // The biome's particle systems in the scene.
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    // Its scenery templates.
    std::vector<engine::TemplateRef> decos;
};

class BiomeManager : public engine::Component {
public:
    static constexpr float kDefaultTime = 2.0f;

    // The manager of the game scene; set when it is created, cleared when it goes.
    static constexpr CurrentInstance<BiomeManager, &GameState::biomeManager> Instance{};

    // ---- authored ----------------------------------------------------------------------------
    // The ground renderer's colour fade.
    engine::Ref<MaterialTransition> ground;
    // One per biome, in biome order.
    std::vector<BiomeInfo> biomes;
    // Seconds a change takes.
    float time = kDefaultTime;

    // ---- run-time ----------------------------------------------------------------------------
    bool Changing = false;
    // The spawner's normal rate, captured when the manager registers.
    float decoRate = 0.0f;
    // The particle systems now emitting.
    std::vector<engine::Ref<engine::ParticleSystem>> current;
    engine::SequenceHandle changeSequence;

    // The biome set at once at start-up; writing it switches at once once the manager exists.
    static int32_t BiomeIndex() { return GameState::Current().biomeIndex; }
    static void SetBiomeIndex(int32_t value);

    // Switches to biome `index` at once.
    void ChangeImmediate(int32_t index);
    // Switches to biome `index` over `time` seconds, after `delay` seconds; replaces a change in
    // progress. Runs in full even for the biome already shown.
    void Change(int32_t index, float delay);

    int32_t BiomeCount() const { return static_cast<int32_t>(biomes.size()); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence Register();
    engine::Sequence ChangeOver(int32_t index, float delay);
    // The biome of `index`, or null with a developer line when there is none.
    const BiomeInfo* Biome(int32_t index) const;
    // The spawner takes the biome's templates and rebuilds its pools.
    void SwapScenery(const BiomeInfo& biome, int32_t index);
    void SetEmission(bool on);
};

}  // namespace Tollerby

namespace engine {
template <>
struct FieldCodec<Tollerby::BiomeInfo> {
    static bool Read(const Json& j, Tollerby::BiomeInfo& out, FieldContext& ctx, std::string& err);
};
}  // namespace engine
