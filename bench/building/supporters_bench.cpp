// The crew with its supporters on the largest authored station.
//
// Goal: one building frame with 50 workers and 10 worker dogs, 10 megaphone men and 10 medic
// drones costs at most 0.3 ms of logic and allocates nothing once everyone is at work.
//
// The site is the crew showcase scene with its director told to build the largest station
// (Desert05) from scratch; its HUD is taken out before the first frame, so the figure is the
// building's own (with no HUD, a drone's money is credited at once instead of flying). With
// markers:1 the HUD's markers over the units are put back alone (a bar over every worker, dog and
// megaphone man at a task), as the game shows them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "allocation_counter.hpp"
#include "building/station.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker_dog.hpp"
#include "building/worker_manager.hpp"
#include "game/crew_showcase.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "markers_hud.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"

namespace {

using namespace Tollerby;
using namespace Tollerby::Systems;

constexpr double kFrame = 1.0 / 60.0;

struct SupportedSite {
    std::unique_ptr<engine::World> world;
    WorkerManager* workers = nullptr;
    SupporterManager* supporters = nullptr;

    SupportedSite(int crew, int eachKind, bool markers) {
        engine::log::SetConsoleOutput(false);
        world = std::make_unique<engine::World>(engine::World::Options{11, ""});
        RegisterGameComponents(world->services().components());
        world->services().SetPreferences(std::make_shared<engine::MemoryPreferenceStore>());
        world->scenes().LoadScene("CrewShowcase", /*additive=*/false);
        if (engine::SceneObject* hud = world->Find("Hud")) world->Destroy(hud);
        world->Find("Stations")->GetComponent<StationManager>()->StationTemplateNames = {"Desert05"};
        auto* director = world->Find("Director")->GetComponent<BuildHelper::CrewShowcase>();
        director->stationIndex = 0;
        director->crewSize = crew;
        director->builtShare = 0.0f;
        director->packageLevel = 40;
        director->superWorkerAfter = -1.0f;
        director->ufoAfter = -1.0f;
        director->dogs = director->megaphones = director->drones = eachKind;
        world->Frame(kFrame);  // the director starts the build
        workers = director->workers.get();
        supporters = workers ? workers->supporters.get() : nullptr;
        if (markers && workers) {
            Ui::WorkerProgressUiManager& m = bench_support::AddMarkersHud(*world);
            workers->progressUiManager.Set(&m, &m);
        }
    }
    ~SupportedSite() { world.reset(); }

    const Station* station() const { return workers ? workers->station() : nullptr; }
};

void BM_BuildingFrameWith50WorkersAnd30Supporters(benchmark::State& state) {
    SupportedSite site(50, 10, /*markers=*/state.range(0) != 0);
    if (!site.supporters || !site.station() || site.supporters->dogs.size() != 10) {
        state.SkipWithError("the showcase did not set the site up");
        return;
    }
    // Warm up: every worker and dog busy, every list at its working size, and long enough that
    // the megaphone men have boosted every worker (a trail has its room from when it is made,
    // so a boost allocates nothing either way).
    for (int i = 0; i < 60 * 90; ++i) site.world->Frame(kFrame);
    const uint64_t before = bench_support::allocations.load();
    // Steady frames: no block handed out (no job starts) in them.
    uint64_t steadyFrames = 0, steadyAllocs = 0;
    size_t waiting = site.station()->unready.size();
    for (auto _ : state) {
        const uint64_t frameStart = bench_support::allocations.load();
        site.world->Frame(kFrame);
        const size_t nowWaiting = site.station()->unready.size();
        if (nowWaiting == waiting) {
            ++steadyFrames;
            steadyAllocs += bench_support::allocations.load() - frameStart;
        }
        waiting = nowWaiting;
    }
    const uint64_t after = bench_support::allocations.load();
    int dogsAtWork = 0;
    for (const auto& dog : site.supporters->dogs) dogsAtWork += dog && dog->Working;
    state.counters["allocs/frame"] =
        static_cast<double>(after - before) / static_cast<double>(state.iterations());
    state.counters["steady frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs/steady frame"] =
        static_cast<double>(steadyAllocs) / static_cast<double>(std::max<uint64_t>(steadyFrames, 1));
    state.counters["blocks done"] = site.station()->DoneCount();
    state.counters["dogs at work"] = dogsAtWork;
}
BENCHMARK(BM_BuildingFrameWith50WorkersAnd30Supporters)
    ->ArgName("markers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(6000);

}  // namespace
