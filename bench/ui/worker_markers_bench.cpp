// The markers over the units alone: 50 units walking across the view, each showing its bar
// (the worst case: 50 camera projections and 50 moved rectangles a frame), then the same units
// with nothing to show. Goal: laying them out allocates nothing, and hidden markers cost next
// to nothing.

#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.hpp"
#include "building/walking_object.hpp"
#include "game/game_components.hpp"
#include "markers_hud.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "ui/worker_progress_ui_manager.hpp"

namespace {

using namespace Tollerby;

constexpr double kFrame = 1.0 / 60.0;

struct Units {
    engine::World world{engine::World::Options{5, ""}};
    Ui::WorkerProgressUiManager* markers = nullptr;
    std::vector<Systems::WalkingObject*> units;

    explicit Units(int count) {
        engine::log::SetConsoleOutput(false);
        RegisterGameComponents(world.services().components());
        engine::SceneObject& cam = world.CreateObject("Camera");
        cam.transform().SetPosition({0, 4, -30});
        cam.AddComponent<engine::Camera>().orthographicSize = 12.0f;
        markers = &bench_support::AddMarkersHud(world);
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& o = world.CreateObject("Unit");
            auto& unit = o.AddComponent<Systems::WalkingObject>();
            engine::SceneObject& pivot = world.CreateObject("BarPivot", &o);
            pivot.transform().SetLocalPosition({0, 1.25f, 0});
            unit.progressBarPivot.Reset(&pivot);
            markers->InitWorker(unit);
            units.push_back(&unit);
        }
        world.Frame(kFrame);
    }

    // Every unit steps along x and shows `progress`, as the crew's owners do each frame.
    void Step(float t, float progress) {
        for (size_t i = 0; i < units.size(); ++i) {
            Systems::WalkingObject& u = *units[i];
            const float lane = static_cast<float>(i % 10), row = static_cast<float>(i / 10);
            u.transform().SetPosition({-15.0f + lane * 3.0f + 0.5f * t, 0.0f, -4.0f + row * 2.0f});
            u.progress = progress;
            u.UpdateProgressBarAndBrokenSign();
        }
    }
};

void Measure(benchmark::State& state, float progress) {
    Units site(50);
    float t = 0.0f;
    site.Step(t, progress);
    site.markers->UpdateLayout(site.units);
    const uint64_t before = bench_support::allocations.load();
    const int64_t projectionsBefore = site.markers->projections();
    for (auto _ : state) {
        t += static_cast<float>(kFrame);
        site.Step(t, progress);
        site.markers->UpdateLayout(site.units);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(bench_support::allocations.load() - before) / frames;
    state.counters["projections/frame"] =
        static_cast<double>(site.markers->projections() - projectionsBefore) / frames;
}

void BM_MarkersOf50UnitsAllShown(benchmark::State& state) {
    Measure(state, 0.5f);
}
BENCHMARK(BM_MarkersOf50UnitsAllShown)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_MarkersOf50UnitsNoneShown(benchmark::State& state) {
    Measure(state, 0.0f);
}
BENCHMARK(BM_MarkersOf50UnitsNoneShown)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
