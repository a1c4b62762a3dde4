// The crew on the largest authored station.
//
// Goals: one building frame with 50 workers costs at most 0.2 ms of logic and allocates nothing
// once the crew is busy; a whole build of the largest station simulates at least 5,000 times
// faster than real time. With the HUD's markers over the crew (a bar over every worker at a task),
// the same frame still allocates nothing.
//
// Once the crew is busy a frame allocates nothing: job frames are recycled sequence frames, the
// column heights sit in a flat grid laid when the station initialised, and the station's lists
// and the world's frame queues keep their room. What is left is a list growing to a new size
// now and then (the renderers' registry, as more finished blocks show). The idle-site frame
// shows the engine's own share: every enabled component of the scene ticks, and a finished
// station has three per remaining block.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "allocation_counter.hpp"
#include "building/crew_links.hpp"
#include "building/package_spawner.hpp"
#include "building/station.hpp"
#include "building/worker.hpp"
#include "building/worker_manager.hpp"
#include "building/worker_tier_manager.hpp"
#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/table_upgrade_loader.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "journey/train.hpp"
#include "markers_hud.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/storage/preference_store.hpp"

namespace {

using namespace Tollerby;
using namespace Tollerby::Systems;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

class CountingCycle final : public IBuildCycle {
public:
    int finished = 0;
    void BuildStarted() override {}
    void BuildDoneCallback() override {}
    void BuildFinishedCallback() override { ++finished; }
    bool IsBuildingState() const override { return true; }
};

// A site like the game's: the largest station, a train, a crew of `crew` and a deposit.
struct Site {
    engine::ManualWallClock clock{1'767'225'600'000LL};
    CountingCycle cycle;
    std::unique_ptr<engine::World> world;
    WorkerManager* workers = nullptr;
    Station* station = nullptr;

    explicit Site(int crew, bool markers = false) {
        engine::log::SetConsoleOutput(false);
        world = std::make_unique<engine::World>(engine::World::Options{3, ""});
        RegisterGameComponents(world->services().components());
        SaveState::SetClock(&clock);
        SaveState::Transient(std::make_shared<SaveState>());
        CrewLinks::cycle.Set(&cycle);
        TableUpgradeLoader::LoadInto(*world);

        Game& game = world->CreateObject("Game").AddComponent<Game>();
        StationManager& stations = world->CreateObject("Stations").AddComponent<StationManager>();
        game.stations.Reset(&stations);
        stations.StationTemplateNames = {"Desert05"};
        stations.zPosOffset = 2;
        stations.Spawn(0);
        stations.SpawnAsyncEnd();
        station = stations.current.get();

        engine::SceneObject& trainRoot = world->CreateObject("Train");
        trainRoot.SetActive(false);
        Train& train = trainRoot.AddComponent<Train>();
        auto anchor = [&](const char* name, glm::vec3 at) {
            engine::SceneObject& o = world->CreateObject(name, &trainRoot);
            o.transform().SetPosition(at);
            return engine::Ref<engine::SceneObject>(&o);
        };
        train.workerHome = anchor("WorkerHome", {-4, 0, -6});
        train.deposit = anchor("Deposit", {0, 1, -6});
        train.depositStand = anchor("DepositStand", {0, 0, -4.5f});
        train.leftWaypoint0 = anchor("Left0", {-12, 0, -8});
        train.leftWaypoint1 = anchor("Left1", {12, 0, -8});
        train.rightWaypoint0 = anchor("Right0", {-12, 0, -3});
        train.rightWaypoint1 = anchor("Right1", {12, 0, -3});
        trainRoot.SetActive(true);

        engine::SceneObject& root = world->CreateObject("Workers");
        root.SetActive(false);
        workers = &root.AddComponent<WorkerManager>();
        WorkerTierManager& tiers = root.AddComponent<WorkerTierManager>();
        PackageSpawner& deposit = root.AddComponent<PackageSpawner>();
        engine::Resources& res = world->resources();
        workers->workerTemplate = {"Prefab/workers/Worker", res.LoadTemplate("Prefab/workers/Worker")};
        workers->confettiEffect = {"Prefab/workers/Confetti", res.LoadTemplate("Prefab/workers/Confetti")};
        workers->tierManager.Reset(&tiers);
        workers->packages.Reset(&deposit);
        tiers.looks = "Tables/WorkerTierLooks";
        deposit.packageTemplate = {"Prefab/packages/Package", res.LoadTemplate("Prefab/packages/Package")};
        root.SetActive(true);
        game.workers.Reset(workers);
        SaveState::Instance().inGameUpgrades.Set(InGameUpgradeKind::Package, 40);
        deposit.AttachTrain(train);

        if (markers) AddMarkers();
        workers->curTierWorkerCount = crew;
        workers->currentTier = 7;
        workers->UpdateTier();
        workers->SetSpeed(9.0f);
    }
    ~Site() { world.reset(); }

    // A camera over the site and the HUD's markers, plugged into the crew.
    void AddMarkers() {
        engine::SceneObject& cam = world->CreateObject("Camera");
        cam.transform().SetPosition({4, 6, -40});
        cam.AddComponent<engine::Camera>().orthographicSize = 16.0f;
        progressUi = &bench_support::AddMarkersHud(*world);
        workers->progressUiManager.Set(progressUi, progressUi);
    }
    Ui::WorkerProgressUiManager* progressUi = nullptr;
};

// The same site with the station finished and nobody at work: what the engine spends on the
// scene itself (every block's components tick), to tell apart from the crew's share.
void BM_IdleSiteFrame(benchmark::State& state) {
    Site site(50);
    site.workers->Skip(site.station->Count(), false, false, false);
    for (int i = 0; i < 60; ++i) site.world->Frame(kFrame);
    for (auto _ : state) site.world->Frame(kFrame);
    state.counters["ticking"] = static_cast<double>(site.world->tickingCount());
}
BENCHMARK(BM_IdleSiteFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// Building frames of `site` once its crew is busy: time, allocations, and those of the frames
// in which no job starts.
void MeasureBuildingFrames(benchmark::State& state, Site& site) {
    site.workers->StartBuild();
    // Warm up: every worker busy, every list at its working size.
    for (int i = 0; i < 600; ++i) site.world->Frame(kFrame);
    const uint64_t before = bench_support::allocations.load();
    // Frames in which no job starts (no block handed out): the steady frames.
    uint64_t steadyFrames = 0, steadyAllocs = 0;
    size_t waiting = site.station->unready.size();
    for (auto _ : state) {
        const uint64_t frameStart = bench_support::allocations.load();
        site.world->Frame(kFrame);
        const size_t nowWaiting = site.station->unready.size();
        if (nowWaiting == waiting) {
            ++steadyFrames;
            steadyAllocs += bench_support::allocations.load() - frameStart;
        }
        waiting = nowWaiting;
    }
    const uint64_t after = bench_support::allocations.load();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
    state.counters["steady frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs/steady frame"] =
        static_cast<double>(steadyAllocs) / static_cast<double>(std::max<uint64_t>(steadyFrames, 1));
    state.counters["blocks done"] = site.station->DoneCount();
    state.counters["ticking"] = static_cast<double>(site.world->tickingCount());
}

void BM_BuildingFrameWith50Workers(benchmark::State& state) {
    Site site(50);
    MeasureBuildingFrames(state, site);
}
BENCHMARK(BM_BuildingFrameWith50Workers)->Unit(benchmark::kMicrosecond)->Iterations(6000);

void BM_BuildingFrameWith50WorkersAndMarkers(benchmark::State& state) {
    Site site(50, /*markers=*/true);
    const int64_t projectionsBefore = site.progressUi->projections();
    MeasureBuildingFrames(state, site);
    state.counters["projections/frame"] =
        static_cast<double>(site.progressUi->projections() - projectionsBefore) /
        static_cast<double>(state.iterations() + 600);
}
BENCHMARK(BM_BuildingFrameWith50WorkersAndMarkers)->Unit(benchmark::kMicrosecond)->Iterations(6000);

// Arguments: crew size, frames per second of the headless run.
void BM_WholeBuildOfTheLargestStation(benchmark::State& state) {
    const int crew = static_cast<int>(state.range(0));
    const double frame = 1.0 / static_cast<double>(state.range(1));
    double simulated = 0.0, wall = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Site site(crew);
        state.ResumeTiming();
        const auto start = Clock::now();
        site.workers->StartBuild();
        const double begin = site.world->time().time;
        while (site.cycle.finished == 0 && frames < 100'000'000) {
            site.world->Frame(frame);
            ++frames;
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        simulated += site.world->time().time - begin;
    }
    state.counters["game s"] = simulated / static_cast<double>(state.iterations());
    state.counters["x real time"] = simulated / wall;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeBuildOfTheLargestStation)
    ->Args({30, 60})
    ->Args({30, 10})
    ->Args({30, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
