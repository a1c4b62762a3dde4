// The whole game as a player sees it, in a 1280×720 window on the software rasteriser (run with
// LP_NUM_THREADS=2 for a 2-core machine), played by the autoplay from the start-up loader on a
// saved game that has reached the largest station (Desert05).
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/release/bench/ramblewick_bench
//       --benchmark_filter=GameFrame
//
// Goals: (1) a building frame with a crew of 50, scenery, HUD and flying coins costs at most
// 2.5 times the floor, a frame of the same game drawing only the ground, the sky and the HUD;
// (2) neither the frames of braking into the station (it loads and registers meanwhile) nor the
// frame of a SpawnDirectly tap that completes 50 blocks at once take more than twice the median
// building frame; (3) BM_GameStartUp: the first frame is drawn within 0.5 s of the start and
// every manager has registered within 1.5 s.
//
// Counters of BM_GameFrameAgainstFloor, all from one run:
//   frame_ms, floor_ms  median frame time of the game loop (blocks of 16 frames, frames
//                       overlapping as they do in the window), the whole frame and the floor
//                       taking turns block by block, so a busy machine slows both alike; the
//                       floor plays the same game, only what it draws differs;
//   frame_over_floor    their ratio (goal at most 2.5);
//   building_ms         median of single building frames, each timed until drawn;
//   brake_max_ms        the slowest single frame from the press of the stop button to one
//                       second into building; brake_over_building its ratio to building_ms;
//   spawn50_max_ms      the slowest of five frames each starting with a tap that completes 50
//                       blocks; spawn50_over_building its ratio (both goals at most 2);
//   crew, draw_calls    the crew at work and the draw calls of the last whole frame.
// RAMBLEWICK_BENCH_PNG=path writes the last whole frame as a PNG.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_window.hpp"
#include "building/package_spawner.hpp"
#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "game/autoplay.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "platform/app/frame_drawing.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/silent_backend.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"

namespace {

using namespace Tollerby;
using bench_support::BenchWindow;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int64_t kStartMillis = 1'767'225'600'000LL;
// Desert05, the last and largest of the fifteen station templates.
constexpr int32_t kLargestStationLevel = 14;
constexpr int kCrew = 50;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The game in the bench window: the base scene, the autoplay, and (once asked) drawing.
struct WindowedGame {
    engine::SdlWindow* window = BenchWindow().get();
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::FrameDrawing> drawing;
    Autoplay* autoplay = nullptr;

    // A saved game at `level` stations, stamped now (no offline earnings), as the loader finds it.
    void Open(int32_t level) {
        engine::log::SetConsoleOutput(false);
        world = std::make_unique<engine::World>(engine::World::Options{5, ""});
        RegisterGameComponents(world->services().components());
        world->SetClock(std::make_shared<engine::ManualWallClock>(kStartMillis));
        world->services().audio().SetBackend(std::make_unique<engine::audio::SilentAudioBackend>());
        if (level > 0) {
            SaveState record;
            record.level = level;
            record.idle.idleLastUpdated = static_cast<int32_t>(kStartMillis / 1000);
            world->services().preferences().SetString(std::string(SaveState::SaveKey), record.ToStoredText());
        }
        world->scenes().LoadScene("GameWithLoad", /*additive=*/false);
        autoplay = &world->CreateObject("Autoplay").AddComponent<Autoplay>();
        autoplay->report = [](const std::string&) {};
    }
    bool StartDrawing(std::string& problem) {
        auto device = window->CreateDevice(problem);
        if (!device || device->isNull()) return false;
        drawing = std::make_unique<engine::FrameDrawing>(*world, std::move(device));
        return true;
    }
    ~WindowedGame() {
        drawing.reset();
        world.reset();
    }

    Game* game() const { return Game::Instance; }
    engine::IRenderDevice& device() { return drawing->renderer().device(); }
    void Frame() {
        world->Frame(kFrame);
        window->Present(*world);
    }
    // One frame timed until it is drawn; `before` runs inside the timing (a tap).
    template <class F>
    double Single(F before) {
        device().Finish();
        const auto t0 = Clock::now();
        before();
        world->Frame(kFrame);
        device().Finish();
        const double ms = Ms(Clock::now() - t0);
        window->Present(*world);
        return ms;
    }
    double Single() {
        return Single([] {});
    }
    // Frames as the game loop runs them, so they overlap; the block ends when its last is drawn.
    double Block(int n) {
        device().Finish();
        const auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) Frame();
        device().Finish();
        return Ms(Clock::now() - t0) / n;
    }
    template <class F>
    bool RunUntil(F done, int limit, bool drawn) {
        for (int i = 0; i < limit && !done(); ++i) drawn ? Frame() : world->Frame(kFrame);
        return done();
    }
};

void BM_GameFrameAgainstFloor(benchmark::State& state) {
    if (!BenchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    std::vector<double> frames, floors, building, braking, spawns;
    double drawCalls = 0.0;
    for (auto _ : state) {
        WindowedGame g;
        g.Open(kLargestStationLevel);
        // Loading is not what is measured: undrawn until every manager has registered.
        if (!g.RunUntil([] { return bool(Game::IsFullyLoading); }, 600, false)) {
            state.SkipWithError("the game did not load");
            return;
        }
        std::string problem;
        if (!g.StartDrawing(problem)) {
            state.SkipWithError(("no usable GL: " + problem).c_str());
            return;
        }
        Game& game = *g.game();
        // Running until the autoplay presses stop; then every frame of braking into the station,
        // its loading and registration, and the first second of building.
        g.RunUntil([&] { return game.state != Game::State::Running; }, 60 * 60, true);
        int afterStop = 0;
        for (int i = 0; i < 60 * 60 && afterStop < 60; ++i) {
            braking.push_back(g.Single());
            if (game.state == Game::State::Building && game.stations && game.stations->current) ++afterStop;
        }
        if (game.state != Game::State::Building) {
            state.SkipWithError("the train did not stop at the station");
            return;
        }
        // A crew of 50 of the last tier, with the deposit never running dry.
        // As the upgrades bought give them (a crew of level + 1), so buying more keeps them.
        Systems::WorkerManager& workers = *game.workers;
        SaveState& save = SaveState::Instance();
        save.inGameUpgrades.Set(InGameUpgradeKind::Package, 40);
        save.inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, kCrew - 1);
        save.upgrades.Set(UpgradeKind::WorkerTier, 7);
        if (Systems::PackageSpawner* deposit = workers.packages.get()) deposit->LoadUpgrades();
        workers.ApplyCrewUpgrades();
        for (int i = 0; i < 180; ++i) g.Frame();

        for (int round = 0; round < 8; ++round) {
            g.drawing->renderer().settings().floorOnly = false;
            frames.push_back(g.Block(16));
            g.drawing->renderer().settings().floorOnly = true;
            floors.push_back(g.Block(16));
        }
        g.drawing->renderer().settings().floorOnly = false;
        for (int i = 0; i < 60; ++i) building.push_back(g.Single());
        for (int tap = 0; tap < 5; ++tap) {
            for (int i = 0; i < 30; ++i) g.Frame();
            const GameState& options = GameState::Of(*g.world);
            spawns.push_back(g.Single([&] {
                workers.Skip(Game::kSpawnDirectlyBlocks, options.spawnOptionEffect, options.spawnOptionCoin,
                             options.spawnOptionCoin);
            }));
        }
        drawCalls = static_cast<double>(g.drawing->renderer().lastFrameStats().drawCalls);
        if (const char* png = std::getenv("RAMBLEWICK_BENCH_PNG")) {
            g.world->Frame(kFrame);
            g.drawing->renderer().SaveScreenshot(png);
        }
        state.counters["crew"] = static_cast<double>(workers.curTierWorkerCount);
    }
    const double buildingMs = Median(building);
    state.counters["frame_ms"] = Median(frames);
    state.counters["floor_ms"] = Median(floors);
    state.counters["frame_over_floor"] = Median(frames) / Median(floors);
    state.counters["building_ms"] = buildingMs;
    state.counters["brake_max_ms"] = *std::max_element(braking.begin(), braking.end());
    state.counters["brake_over_building"] = state.counters["brake_max_ms"] / buildingMs;
    state.counters["spawn50_max_ms"] = *std::max_element(spawns.begin(), spawns.end());
    state.counters["spawn50_over_building"] = state.counters["spawn50_max_ms"] / buildingMs;
    state.counters["draw_calls"] = drawCalls;
}
BENCHMARK(BM_GameFrameAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(1);

// From nothing to the first drawn frame and to every manager registered, in wall seconds, on a
// fresh saved game: the window and its GL context, the world and its content, the base scene.
void BM_GameStartUp(benchmark::State& state) {
    if (!BenchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    double first = 0.0, loaded = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string problem;
        std::unique_ptr<engine::SdlWindow> window = bench_support::OpenBenchWindow(problem);
        if (!window) {
            state.SkipWithError(("no window: " + problem).c_str());
            return;
        }
        WindowedGame g;
        g.window = window.get();
        g.Open(0);
        if (!g.StartDrawing(problem)) {
            state.SkipWithError(("no usable GL: " + problem).c_str());
            return;
        }
        g.Frame();
        g.device().Finish();
        first += std::chrono::duration<double>(Clock::now() - t0).count();
        g.RunUntil([] { return bool(Game::IsFullyLoading); }, 600, true);
        g.device().Finish();
        loaded += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_s"] = first / n;
    state.counters["fully_loaded_s"] = loaded / n;
}
BENCHMARK(BM_GameStartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
