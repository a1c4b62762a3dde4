// What the crew's short-lived objects cost: one build puff (a particle burst that removes itself)
// and one flying coin, each made from its template, started and let go again, per iteration.
// A busy build makes a few of each every frame.
//
//   build/release/bench/ramblewick_bench --benchmark_filter=Spawn
//
// Counters: allocs/spawn (heap allocations of one make-start-free round).

#include <benchmark/benchmark.h>

#include <string>

#include "allocation_counter.hpp"
#include "game/game_components.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {

void SpawnAndLetGo(benchmark::State& state, const std::string& path, bool underRectangle) {
    engine::log::SetConsoleOutput(false);
    engine::World world(engine::World::Options{5, ""});
    Tollerby::RegisterGameComponents(world.services().components());
    engine::SceneObject& parent = world.CreateObject("Parent");
    if (underRectangle) parent.AddComponent<engine::ui::RectTransform>();
    const engine::Template* tmpl = world.resources().LoadTemplate(path);
    if (!tmpl) {
        state.SkipWithError(("no template " + path).c_str());
        return;
    }
    engine::InstantiateOptions options;
    options.parent = &parent;
    auto round = [&] {
        engine::SceneObject* o = engine::Instantiate(world, *tmpl, options);
        world.Frame(1.0 / 60.0);  // its Start
        world.Destroy(o);
        world.Frame(1.0 / 60.0);  // gone
    };
    for (int i = 0; i < 3; ++i) round();  // warm up: the template's plan, list capacities
    const uint64_t before = bench_support::allocations.load();
    for (auto _ : state) round();
    const uint64_t after = bench_support::allocations.load();
    state.counters["allocs/spawn"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
}

void BM_SpawnBuildPuff(benchmark::State& state) {
    SpawnAndLetGo(state, "Prefab/workers/BuildEffect", false);
}
BENCHMARK(BM_SpawnBuildPuff)->Unit(benchmark::kMicrosecond);

void BM_SpawnFlyingCoin(benchmark::State& state) {
    SpawnAndLetGo(state, "Ui/FloatingMoney", true);
}
BENCHMARK(BM_SpawnFlyingCoin)->Unit(benchmark::kMicrosecond);

}  // namespace
