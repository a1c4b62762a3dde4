// The scrolling world at full speed: the journey showcase's road (the steam train running
// through the meadow, its track, the roadside scenery and the biome's particles), headless.
//
// Goals: with 300 pieces of scenery on the road a frame costs at most 0.1 ms of logic and, once
// the pools are warm, allocates nothing: pieces come from and go back to their pools, the
// attached-object list keeps its room, and the train's clips and the particles reuse theirs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "allocation_counter.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "journey/biome_manager.hpp"
#include "journey/chunk_recycler.hpp"
#include "journey/deco_spawner.hpp"
#include "journey/journey_showcase.hpp"
#include "journey/recycler_manager.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"

namespace {

using namespace Tollerby;

constexpr double kFrame = 1.0 / 60.0;

struct Road {
    std::unique_ptr<engine::World> world;
    DecoSpawner* decos = nullptr;

    Road() {
        engine::log::SetConsoleOutput(false);
        world = std::make_unique<engine::World>(engine::World::Options{5, ""});
        RegisterGameComponents(world->services().components());
        world->services().SetPreferences(std::make_shared<engine::MemoryPreferenceStore>());
        world->scenes().LoadScene("JourneyShowcase", /*additive=*/false);
        // The director keeps the train running in the first biome.
        world->Find("Director")->GetComponent<BuildHelper::JourneyShowcase>()->biomeSeconds = 1e9f;
        for (int i = 0; i < 10 && !(Game::Instance && Game::Instance->decos); ++i) world->Frame(kFrame);
        decos = Game::Instance->decos.get();
    }
};

void BM_ScrollingWorldAtFullSpeed(benchmark::State& state) {
    Road road;
    // Warm up: two whole lifetimes of scenery (300 units at the train's 12 per second), so every
    // pool has given out and taken back pieces.
    for (int i = 0; i < 60 * 60; ++i) road.world->Frame(kFrame);
    const uint64_t before = bench_support::allocations.load();
    size_t fewest = SIZE_MAX, most = 0;
    const size_t piecesBefore = road.decos->sceneObject().childCount();
    // Steady frames: those that find a piece in its pool whenever they spawn one. Now and then
    // a template is picked more often than its pieces have come back, and a frame makes one.
    uint64_t steadyFrames = 0, steadyAllocs = 0;
    for (auto _ : state) {
        const uint64_t start = bench_support::allocations.load();
        const size_t pieces = road.decos->sceneObject().childCount();
        road.world->Frame(kFrame);
        if (road.decos->sceneObject().childCount() == pieces) {
            ++steadyFrames;
            steadyAllocs += bench_support::allocations.load() - start;
        }
        fewest = std::min(fewest, road.decos->decos.size());
        most = std::max(most, road.decos->decos.size());
    }
    const uint64_t after = bench_support::allocations.load();
    state.counters["allocs/frame"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
    state.counters["steady frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs/steady frame"] =
        static_cast<double>(steadyAllocs) / static_cast<double>(std::max<uint64_t>(steadyFrames, 1));
    state.counters["pieces made"] =
        static_cast<double>(road.decos->sceneObject().childCount() - piecesBefore);
    state.counters["scenery min"] = static_cast<double>(fewest);
    state.counters["scenery max"] = static_cast<double>(most);
    state.counters["speed"] = road.decos->recycler->speed;
    state.counters["attached"] = static_cast<double>(RecyclerManager::Instance->count());
    state.counters["ticking"] = static_cast<double>(road.world->tickingCount());
}
BENCHMARK(BM_ScrollingWorldAtFullSpeed)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
