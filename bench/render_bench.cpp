// Draw cost of a full station scene on the GL device (llvmpipe offscreen here): 3,000 station
// blocks, two trains, 200 scenery pieces, 50 walking workers and particle effects at 1280x720,
// drawn by the merging renderer and by a naive one (every object its own draw call with all
// its faces), side by side in one run.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/release/bench/ramblewick_bench
//       --benchmark_filter=Render
//
// Counters: frame_ms (mean frame time of a steady game loop, frame then present, until the
// last frame is drawn), median_ms (the median frame from its start until the GPU is done, frames
// not overlapping), draw_calls, triangles. The time column is submission only.
// RAMBLEWICK_BENCH_PNG=path also writes the merged frame as a PNG.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/renderer.hpp"
#include "platform/gfx/showcase_scene.hpp"
#include "platform/window/sdl_window.hpp"

namespace {

using namespace engine;

std::unique_ptr<SdlWindow>& BenchWindow() {
    static std::unique_ptr<SdlWindow> window = [] {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        std::string problem;
        return SdlWindow::Open(o, problem);
    }();
    return window;
}

ShowcaseOptions IssueScene() {
    ShowcaseOptions o;
    o.stationBlocks = 3000;
    o.scenery = 200;
    o.trains = 2;
    o.walkers = 50;
    o.particles = true;
    return o;
}

void RenderStation(benchmark::State& state, bool merged) {
    auto& window = BenchWindow();
    if (!window) {
        state.SkipWithError("no GL window");
        return;
    }
    std::string problem;
    auto device = window->CreateDevice(problem);
    if (device->isNull()) {
        state.SkipWithError(("no usable GL: " + problem).c_str());
        return;
    }
    World world;
    Renderer::Settings settings;
    settings.mergeStatic = merged;
    settings.cullHiddenFaces = merged;
    settings.frustumCulling = merged;
    Renderer renderer(world, std::move(device), settings);
    renderer.Attach();
    BuildShowcaseScene(world, IssueScene());
    // Warm up: programs compile, meshes upload, batches build, particles fill the air.
    for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60.0);
    renderer.device().Finish();

    // Throughput: frames run as in the game loop (frame, then present), so the rasteriser
    // draws one frame while the next is prepared; the benchmark's time per iteration is then the
    // frame time a player sees.
    const auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        world.Frame(1.0 / 60.0);
        window->Present(world);
        ++frames;
    }
    renderer.device().Finish();
    // Presenting does not wait on this driver, so the loop's own time is only the submission:
    // the frame time counts until the last frame is done.
    state.counters["frame_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<int64_t>(1, frames));
    // Latency: the median of frames that each wait until the GPU is done.
    std::vector<double> ms;
    for (int i = 0; i < 40; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        world.Frame(1.0 / 60.0);
        renderer.device().Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        window->Present(world);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["draw_calls"] = static_cast<double>(renderer.lastFrameStats().drawCalls);
    state.counters["triangles"] = static_cast<double>(renderer.lastFrameStats().triangles);
    if (merged)
        if (const char* png = std::getenv("RAMBLEWICK_BENCH_PNG")) renderer.SaveScreenshot(png);
}

void BM_RenderStationMerged(benchmark::State& state) {
    RenderStation(state, true);
}
void BM_RenderStationNaive(benchmark::State& state) {
    RenderStation(state, false);
}

// Cost of a finished block appearing in a merged station (one chunk rebuilt), without GL.
void BM_StaticBatchBlockAdded(benchmark::State& state) {
    World world;
    Renderer renderer(world, std::make_unique<NullRenderDevice>());
    ShowcaseOptions o = IssueScene();
    o.particles = false;
    BuildShowcaseScene(world, o);
    renderer.Render();
    int i = 0;
    for (auto _ : state) {
        SceneObject& b =
            AddShowcaseBlock(world, "Block_Cube", "Block_Red", {-20 - i % 8, 1 + (i / 8) % 8, 0});
        renderer.Render();
        state.PauseTiming();
        world.Destroy(&b);
        world.Frame(0.0);
        ++i;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RenderStationMerged)->Iterations(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStationNaive)->Iterations(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderStationMerged)->Iterations(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticBatchBlockAdded)->Unit(benchmark::kMicrosecond);

}  // namespace
