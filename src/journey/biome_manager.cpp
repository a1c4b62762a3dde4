/*
 * Reads authored biomes and switches the road between them, at once or over time. Start launches
 * Register, which waits for Game and then for the scenery spawner, records the spawner's normal
 * rate and applies the stored biome index. ChangeOver spreads over many frames what
 * ChangeImmediate does in one go. SetEmission acts on the particle systems in `current`, so they
 * must be switched off before that list is replaced.
 */
#include "journey/biome_manager.hpp"

#include "game/game.hpp"
#include "journey/deco_spawner.hpp"
#include "journey/material_transition.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/gfx_assets.hpp"
#include "platform/gfx/particle_system.hpp"

namespace engine {

// Only "ground" is required; an absent "particles" or "decos" leaves that part of `out` as it was.
// Errors from a field are prefixed with its name.
bool FieldCodec<Tollerby::BiomeInfo>::Read(const Json& j, Tollerby::BiomeInfo& out, FieldContext& ctx,
                                           std::string& err) {
    if (!j.is_object() || !j.contains("ground")) {
        err = "a biome needs \"ground\"";
        return false;
    }
    if (!FieldCodec<std::string>::Read(j["ground"], out.ground, ctx, err)) {
        err = "ground: " + err;
        return false;
    }
    if (j.contains("particles") &&
        !FieldCodec<std::vector<Ref<ParticleSystem>>>::Read(j["particles"], out.particles, ctx, err)) {
        err = "particles: " + err;
        return false;
    }
    if (j.contains("decos") && !FieldCodec<std::vector<TemplateRef>>::Read(j["decos"], out.decos, ctx, err)) {
        err = "decos: " + err;
        return false;
    }
    return true;
}

}  // namespace engine

namespace Tollerby {

namespace {
DecoSpawner* Spawner() {
    return Game::Instance ? Game::Instance->decos.get() : nullptr;
}
}  // namespace

void BiomeManager::SetBiomeIndex(int32_t value) {
    // The index is stored even when no manager exists yet; Register applies it later.
    GameState::Current().biomeIndex = value;
    if (Instance) Instance->ChangeImmediate(value);
}

void BiomeManager::Awake() {
    Instance = this;
    current.clear();
    // Written as a negation so that NaN is caught too. ChangeOver divides by this value.
    if (!(time > 0.0f)) {
        engine::log::Error("BiomeManager '{}': time {} is not positive; {} s stands in", sceneObject().name(),
                           time, kDefaultTime);
        time = kDefaultTime;
    }
    for (size_t i = 0; i < biomes.size(); ++i)
        if (biomes[i].decos.empty())
            engine::log::Error("BiomeManager '{}': biome {} has no scenery templates; it shows no scenery",
                               sceneObject().name(), i);
}

void BiomeManager::Start() {
    StartSequence(Register());
}

void BiomeManager::OnDestroy() {
    // Cleared only if it still names this manager, so a successor that has already taken over
    // stays in place.
    if (Instance.get() == this) Instance = nullptr;
}

engine::Sequence BiomeManager::Register() {
    auto gameExists = [] { return Game::Instance != nullptr; };
    co_await engine::WaitUntil{gameExists};
    Game::Instance->biome.Reset(this);
    Game::Instance->NoteRegistered();
    auto spawnerExists = [] { return Spawner() != nullptr; };
    co_await engine::WaitUntil{spawnerExists};
    decoRate = Spawner()->rate;
    ChangeImmediate(BiomeIndex());
}

const BiomeInfo* BiomeManager::Biome(int32_t index) const {
    if (index >= 0 && index < BiomeCount()) return &biomes[static_cast<size_t>(index)];
    engine::log::Error("BiomeManager '{}': there is no biome {} ({} authored)", sceneObject().name(), index,
                       BiomeCount());
    return nullptr;
}

void BiomeManager::SwapScenery(const BiomeInfo& biome, int32_t index) {
    DecoSpawner* spawner = Spawner();
    if (!spawner) return;
    spawner->decoTemplates = biome.decos;
    spawner->BiomeChanged(index);
}

void BiomeManager::SetEmission(bool on) {
    for (auto& p : current)
        if (engine::ParticleSystem* system = p.get()) system->emitting = on;
}

void BiomeManager::ChangeImmediate(int32_t index) {
    const BiomeInfo* b = Biome(index);
    if (!b) return;
    SwapScenery(*b, index);
    if (MaterialTransition* g = ground.get())
        g->TransitionImmediate(*world().services().gfxAssets().SharedMaterial(b->ground));
    SetEmission(false);
    current = b->particles;
    SetEmission(true);
}

void BiomeManager::Change(int32_t index, float delay) {
    changeSequence.Stop();
    // A stopped change can leave the spawner's rate lowered. The new run computes it from
    // decoRate, not from the current rate, so repeated changes do not add up.
    changeSequence = StartSequence(ChangeOver(index, delay));
}

engine::Sequence BiomeManager::ChangeOver(int32_t index, float delay) {
    // Points into `biomes` and is used across frames, so that vector must not be resized while a
    // change runs.
    const BiomeInfo* b = Biome(index);
    if (!b) {
        // The change this one replaced may have left the flag set, and whatever waits on it would
        // keep waiting.
        Changing = false;
        co_return;
    }
    Changing = true;
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    if (MaterialTransition* g = ground.get())
        g->Transition(time, world().services().gfxAssets().SharedMaterial(b->ground));
    // The old systems stay off for the whole fade; the new ones start only after the second half.
    SetEmission(false);
    float t = 0.0f;
    while (t <= time / 2.0f) {
        // With time = 2 and decoRate = 10, t = 0.5 gives a rate of 5 and t = 1 gives 0.
        if (DecoSpawner* s = Spawner()) s->rate = decoRate * (1.0f - 2.0f * t / time);
        co_await engine::NextFrame{};
        t += world().time().deltaTime;
    }
    SwapScenery(*b, index);
    current = b->particles;
    t = 0.0f;
    while (t <= time / 2.0f) {
        // The mirror image of the first half: with the same numbers, t = 0 gives 0 and t = 0.5
        // gives 5.
        if (DecoSpawner* s = Spawner()) s->rate = decoRate * 2.0f * t / time;
        co_await engine::NextFrame{};
        t += world().time().deltaTime;
    }
    // Frame steps rarely land exactly on time / 2, so the full rate is set outright.
    if (DecoSpawner* s = Spawner()) s->rate = decoRate;
    SetEmission(true);
    Changing = false;
}

}  // namespace Tollerby
