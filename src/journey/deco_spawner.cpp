/*
 * Keeps scenery pieces circulating between the track (`decos`) and one pool per template.
 * BiomeChanged rebuilds the pools and, through InitPool, sets isInitial, without which SpawnOne
 * does nothing. Update and InitSpawn both go through SpawnOne, which reuses a pooled piece or
 * creates one and attaches it to the recycler; Died takes it back. Pool indices match
 * decoTemplates, so the templates must be in place before BiomeChanged runs.
 */
#include "journey/deco_spawner.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "game/game.hpp"
#include "game/manager_registration.hpp"
#include "journey/chunk_recycler.hpp"
#include "journey/deco.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {

void DecoSpawner::Awake() {
    decos.reserve(512);
    RegisterIntoGame(*this, &Game::decos, RegistrationWait::WaitForGame);
}

void DecoSpawner::Start() {
    if (!recycler)
        engine::log::Error("DecoSpawner '{}': no recycler; no scenery spawns", sceneObject().name());
    if (zRanges.empty())
        engine::log::Error("DecoSpawner '{}': no zRanges; scenery stands on the track", sceneObject().name());
}

void DecoSpawner::Update() {
    const ChunkRecycler* r = recycler.get();
    if (!r) return;
    // A percentage: rate 0.5, speed 10 and a frame of 0.02 s give 10, so about one frame in ten
    // spawns. At most one piece appears per frame, however high the chance.
    const float chance = rate * 100.0f * r->speed * world().time().deltaTime;
    if (world().random().Range(0.0f, 100.0f) <= chance) SpawnOne(x);
}

float DecoSpawner::ChooseZ() {
    if (zRanges.empty()) return 0.0f;
    const int band = world().random().Range(0, static_cast<int>(zRanges.size()));
    return zRanges[static_cast<size_t>(band)].Choose(world().random());
}

void DecoSpawner::InitSpawn() {
    // With x = -60 and rate 0.5 this is 360 * 0.5 = 180 pieces. The negated test below also stops
    // a NaN before the cast to int.
    const float k = (kLifeDistance - x) * rate;
    if (!(k > 0.0f)) return;
    const int count = static_cast<int>(std::ceil(k));
    for (int i = 0; i < count; ++i) SpawnOne(world().random().Range(x, kLifeDistance));
}

// Returns null for an unset template or a failed instantiation, and callers must check. The index
// itself is not checked here. The biome and template index stamped on the piece tell Died later
// which pool it belongs to.
Deco* DecoSpawner::Create(int32_t templateIndex) {
    const engine::Template* tmpl = decoTemplates[static_cast<size_t>(templateIndex)].get();
    if (!tmpl) return nullptr;
    engine::InstantiateOptions options;
    options.parent = &sceneObject();
    engine::SceneObject* object = engine::Instantiate(world(), *tmpl, options);
    if (!object) return nullptr;  // the template loader said why
    Deco& deco = object->AddComponent<Deco>();
    deco.spawner.Reset(this);
    deco.biomeIndex = biomeIndex;
    deco.index = templateIndex;
    return &deco;
}

void DecoSpawner::SpawnOne(float xOffset) {
    if (!Game::Instance || !Game::Instance->biome || !isInitial) return;
    ChunkRecycler* r = recycler.get();
    if (!r || decoTemplates.empty()) return;
    const int32_t a = world().random().Range(0, static_cast<int>(decoTemplates.size()));
    Deco* deco = nullptr;
    auto& queue = pool[static_cast<size_t>(a)];
    // A pooled reference may have lost its piece; such entries are dropped until a live one turns
    // up or the pool is empty.
    while (!deco && !queue.empty()) {
        deco = queue.back().get();
        queue.pop_back();
    }
    if (!deco) deco = Create(a);
    if (!deco) return;
    engine::Transform& t = deco->transform();
    t.SetPosition({x, 0.0f, ChooseZ()});
    t.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, world().random().Range(0.0f, 360.0f), 0.0f))));
    deco->maxDistance = kLifeDistance;
    deco->spawner.Reset(this);
    // The offset is negative for a piece already under way: x = -60 and xOffset = 100 pass -160,
    // standing for 160 units travelled. Update passes x itself, which gives 0.
    deco->AttachTo(*r, x - xOffset);
    decos.emplace_back(deco);
    deco->LateMove();
}

void DecoSpawner::Died(Deco& deco) {
    const auto it = std::find_if(decos.begin(), decos.end(),
                                 [&deco](const engine::Ref<Deco>& d) { return d.get() == &deco; });
    if (it != decos.end()) decos.erase(it);
    const size_t index = static_cast<size_t>(deco.index);
    // The piece's own biomeIndex is compared with the spawner's current one, since the same
    // template index means different scenery in another biome.
    if (deco.biomeIndex != biomeIndex || index >= pool.size()) {
        world().Destroy(&deco.sceneObject());
        return;
    }
    deco.Detach();
    deco.transform().SetPosition({x, 0.0f, 0.0f});
    pool[index].emplace_back(&deco);
}

// The division drops the remainder: 90 pieces over 4 templates make 22 each. A failed creation
// ends the work on that template only.
void DecoSpawner::InitPool(int32_t count) {
    const int32_t templates = static_cast<int32_t>(decoTemplates.size());
    if (templates > 0) {
        const int32_t each = count / templates;
        for (int32_t i = 0; i < templates; ++i)
            for (int32_t n = 0; n < each; ++n) {
                Deco* deco = Create(i);
                if (!deco) break;
                deco->transform().SetPosition({x, 0.0f, ChooseZ()});
                deco->sceneObject().SetActive(false);
                pool[static_cast<size_t>(i)].emplace_back(deco);
            }
    }
    isInitial = true;
}

void DecoSpawner::BiomeChanged(int32_t index) {
    if (index == biomeIndex) return;
    // Set before InitPool, because Create stamps this value on the new pieces. Those still on the
    // track keep the old one, by which Died recognises them.
    biomeIndex = index;
    for (auto& queue : pool)
        for (auto& deco : queue)
            if (deco) world().Destroy(&deco->sceneObject());
    pool.clear();
    pool.resize(decoTemplates.size());
    // Room for every piece the road can hold, so handing pieces back never grows a pool.
    const size_t room = static_cast<size_t>(std::max(0.0f, std::ceil((kLifeDistance - x) * rate)));
    for (auto& queue : pool) queue.reserve(room);
    const int32_t templates = static_cast<int32_t>(decoTemplates.size());
    if (templates == 0) {
        // A biome without scenery spawns nothing (the pick and the pool size divide by the count).
        isInitial = true;
        return;
    }
    const int32_t count =
        static_cast<int32_t>((kLifeDistance - x) * rate / static_cast<float>(templates) * 2.0f);
    InitPool(count);
}

// Counts references, including any whose piece no longer exists.
size_t DecoSpawner::pooledCount() const {
    size_t n = 0;
    for (const auto& queue : pool) n += queue.size();
    return n;
}

// Appends without clearing `out`, and skips references whose piece is gone.
void DecoSpawner::Pieces(std::vector<Systems::ISceneryPiece*>& out) {
    for (auto& deco : decos)
        if (Deco* d = deco.get()) out.push_back(d);
}

}  // namespace Tollerby
