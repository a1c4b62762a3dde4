// The whole game played by the autoplay, headless at 60 frames a second, from the start-up
// loader on a fresh saved game in memory: how much faster than real time it runs, and how long
// the start takes.
//
// Goals: 15 stations (one of every template) at least 5,000 times faster than real time.
//
//   build/release/bench/ramblewick_bench --benchmark_filter=Autoplay
//
// Counters: game_s (game seconds played), wall_s, speedup (game over wall), stations, and
// frames_to_loaded (frames from the base scene to every manager registered).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/autoplay.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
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
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;

void BM_AutoplayFifteenStations(benchmark::State& state) {
    engine::log::SetConsoleOutput(false);
    double game = 0.0, wall = 0.0;
    int stations = 0;
    int64_t loadedAt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh world: fresh preferences in memory, a fresh game state.
        auto world = std::make_unique<engine::World>(engine::World::Options{5, ""});
        RegisterGameComponents(world->services().components());
        world->SetClock(std::make_shared<engine::ManualWallClock>());
        // Silent, as the headless game is.
        world->services().audio().SetBackend(std::make_unique<engine::audio::SilentAudioBackend>());
        state.ResumeTiming();

        const auto start = Clock::now();
        world->scenes().LoadScene("GameWithLoad", /*additive=*/false);
        Autoplay& autoplay = world->CreateObject("Autoplay").AddComponent<Autoplay>();
        autoplay.report = [](const std::string&) {};
        while (autoplay.finishedStations < 15 && world->time().frameCount < 60 * 60 * 60) {
            world->Frame(kFrame);
            if (!loadedAt && Game::IsFullyLoading) loadedAt = world->time().frameCount;
        }
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        game += world->time().time;
        stations = autoplay.finishedStations;

        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_s"] = game / n;
    state.counters["wall_s"] = wall / n;
    state.counters["speedup"] = game / wall;
    state.counters["stations"] = stations;
    state.counters["frames_to_loaded"] = static_cast<double>(loadedAt);
}
BENCHMARK(BM_AutoplayFifteenStations)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
