// Loading every authored station, one after another, as a journey meets them: reading and
// parsing its file, creating its tree, and the station's own set-up of its blocks until it is
// initialised, each timed on its own.
//
// Goal: all 15 stations read, created and set up in well under the ~95 ms of wall time that a
// whole autoplay of 15 stations may take at 5,000 times real time.
//
//   build/release/bench/ramblewick_bench --benchmark_filter=StationLoad
//
// Counters (ms for all 15 stations): read_ms (file to parsed template, the loading thread's
// work), create_ms (the tree made and activated, main thread), setup_ms (frames until the
// station is initialised, main thread), destroy_ms (the station taken down again, as the next
// one replaces it), and blocks.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "building/station.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Tollerby::Systems::Station;
using Tollerby::Systems::StationManager;

const std::vector<std::string> kStations = {"Meadow01", "Meadow02", "Meadow03", "Meadow04", "Meadow05",
                                            "Tundra01", "Tundra02", "Tundra03", "Tundra04", "Tundra05",
                                            "Desert01", "Desert02", "Desert03", "Desert04", "Desert05"};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_StationLoadAllFifteen(benchmark::State& state) {
    engine::log::SetConsoleOutput(false);
    double readMs = 0.0, createMs = 0.0, setupMs = 0.0, destroyMs = 0.0;
    int blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        Tollerby::RegisterGameComponents(world.services().components());
        world.Frame(1.0 / 60);
        state.ResumeTiming();
        blocks = 0;
        for (const std::string& name : kStations) {
            const std::string path = std::string(StationManager::kTemplateFolder) + name;
            const auto r0 = Clock::now();
            const engine::Template* tmpl = world.resources().LoadTemplate(path);
            const auto r1 = Clock::now();
            if (!tmpl) {
                state.SkipWithError("a station template is missing");
                return;
            }
            StationManager::asyncLoadEnd = false;  // set up in the background, as the journey does
            engine::SceneObject* root = engine::Instantiate(world, *tmpl);
            const auto c1 = Clock::now();
            world.resources().ReleaseTemplate(path);
            Station* station = root ? root->GetComponent<Station>() : nullptr;
            if (!station) {
                state.SkipWithError("a station template made no station");
                return;
            }
            int frames = 0;
            while (!station->IsInitialised() && frames < 100'000) {
                world.Frame(1.0 / 60);
                ++frames;
            }
            const auto s1 = Clock::now();
            blocks += station->Count();
            readMs += Ms(r1 - r0);
            createMs += Ms(c1 - r1);
            setupMs += Ms(s1 - c1);

            StationManager::asyncLoadEnd = true;
            world.Destroy(root);
            world.Frame(1.0 / 60);
            destroyMs += Ms(Clock::now() - s1);
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = readMs / n;
    state.counters["create_ms"] = createMs / n;
    state.counters["setup_ms"] = setupMs / n;
    state.counters["destroy_ms"] = destroyMs / n;
    state.counters["blocks"] = blocks;
}
BENCHMARK(BM_StationLoadAllFifteen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
