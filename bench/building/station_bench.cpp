// The largest authored station: its background initialisation frame by frame, and the cost of
// finishing a block.
//
// Goals: no main-thread frame spends more than 2 ms on the station while it initialises in
// the background; DoneBuildingUnit takes under 1 us on average.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>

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
using Tollerby::Systems::BuildUnit;
using Tollerby::Systems::Station;
using Tollerby::Systems::StationManager;

constexpr const char* kLargest = "Prefab/stations/Desert05";

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

const engine::Template* Largest(engine::World& world) {
    engine::log::SetConsoleOutput(false);
    Tollerby::RegisterGameComponents(world.services().components());
    return world.resources().LoadTemplate(kLargest);
}

// The station's share of its creation frame: creating the tree with the Station component
// minus creating the same tree without it.
engine::Template WithoutStation(const engine::Template& tmpl) {
    engine::Json json = tmpl.json();
    json["components"].erase(0);
    return engine::Template(tmpl.path() + "-bare", json);
}

void BM_LargestStationBackgroundInitialisation(benchmark::State& state) {
    double worstFrame = 0.0, worstCreationShare = 0.0, framesTotal = 0.0;
    int blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        world.resources().deterministic = false;  // as in the windowed game: the poll only looks
        const engine::Template* tmpl = Largest(world);
        if (!tmpl) {
            state.SkipWithError("the largest station template is missing");
            return;
        }
        const engine::Template bare = WithoutStation(*tmpl);
        const auto b0 = Clock::now();
        engine::SceneObject* plain = engine::Instantiate(world, bare);
        const auto b1 = Clock::now();
        world.Destroy(plain);
        world.Frame(1.0 / 60);
        state.ResumeTiming();

        StationManager::asyncLoadEnd = false;
        const auto c0 = Clock::now();
        engine::SceneObject* root = engine::Instantiate(world, *tmpl);
        const auto c1 = Clock::now();
        Station* station = root->GetComponent<Station>();
        worstCreationShare = std::max(worstCreationShare, Ms((c1 - c0) - (b1 - b0)));
        int frames = 0;
        while (!station->IsInitialised() && frames < 100'000) {
            const auto f0 = Clock::now();
            world.Frame(1.0 / 60);
            worstFrame = std::max(worstFrame, Ms(Clock::now() - f0));
            ++frames;
        }
        framesTotal += frames;
        blocks = station->Count();

        state.PauseTiming();
        StationManager::asyncLoadEnd = true;
        world.Destroy(root);
        world.Frame(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["blocks"] = blocks;
    state.counters["frames"] = framesTotal / static_cast<double>(state.iterations());
    state.counters["worst_frame_ms"] = worstFrame;
    state.counters["creation_share_ms"] = worstCreationShare;
}
BENCHMARK(BM_LargestStationBackgroundInitialisation)->Unit(benchmark::kMillisecond)->Iterations(10);

// A crew of 50: blocks are handed out and started 50 ahead and finished oldest first, as the
// build loop does; only DoneBuildingUnit is timed.
void BM_DoneBuildingUnit(benchmark::State& state) {
    double doneNs = 0.0, calls = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World world;
        const engine::Template* tmpl = Largest(world);
        if (!tmpl) {
            state.SkipWithError("the largest station template is missing");
            return;
        }
        Station& station = *engine::Instantiate(world, *tmpl)->GetComponent<Station>();
        std::deque<BuildUnit*> crew;
        auto refill = [&] {
            BuildUnit* u = nullptr;
            while (crew.size() < 50 && station.TryGetUnreadyUnit(u)) {
                station.StartBuildingUnit(*u);
                crew.push_back(u);
            }
        };
        refill();
        Clock::duration spent{};
        while (!crew.empty()) {
            BuildUnit* u = crew.front();
            crew.pop_front();
            const auto t0 = Clock::now();
            station.DoneBuildingUnit(*u);
            spent += Clock::now() - t0;
            calls += 1;
            refill();
        }
        doneNs += std::chrono::duration<double, std::nano>(spent).count();
        state.ResumeTiming();
    }
    state.counters["done_ns_avg"] = doneNs / calls;
}
BENCHMARK(BM_DoneBuildingUnit)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
