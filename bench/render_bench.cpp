// Draw cost of a full station scene on the GL device (llvmpipe offscreen here): 3,000 station
// blocks, two trains, 200 scenery pieces, 50 walking workers, particle effects and the sample
// HUD of play (top bar, progress, shop) on top at 1280x720, drawn by the merging renderer and by a naive one
// (every object its own draw call with all its faces), side by side in one run.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/release/bench/ramblewick_bench
//       --benchmark_filter=Render
//
// The two renderers draw their own copy of the scene into the same window and take turns
// round by round, so a busy machine slows both alike. Counters, for each (merged_, naive_):
//   frame_ms   median frame time of the game loop, frames overlapping as they do there (the
//              rasteriser draws one frame while the next is prepared): blocks of 32 frames,
//              each timed until its last frame is drawn;
//   single_ms  median time of one frame on its own, from its start until the GPU is done;
//   draw_calls, triangles of the last frame;
// and speedup_frame, speedup_single: naive over merged. The time column means nothing here.
// The argument 1 draws the HUD, 0 the 3-D scene alone.
// RAMBLEWICK_BENCH_PNG=path also writes the merged frame as a PNG (path_naive.png the naive one;
// with the HUD, path_hud.png and path_hud_naive.png).
//
// BM_RenderFloor draws the same frame with only the ground and the sky left (argument 1: the
// HUD on top): what any frame of this view costs whatever is built, the floor under both.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_window.hpp"
#include "platform/anim/anim_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/renderer.hpp"
#include "platform/ui/ui_components.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/window/sdl_window.hpp"
#include "support/showcase_scene.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

using bench_support::BenchWindow;

ShowcaseOptions IssueScene() {
    ShowcaseOptions o;
    o.stationBlocks = 3000;
    o.scenery = 200;
    o.trains = 2;
    o.walkers = 50;
    o.particles = true;
    return o;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One renderer with its own copy of the scene and HUD.
struct Contender {
    std::unique_ptr<World> world;
    std::unique_ptr<Renderer> renderer;
    ui::DrawList hud;
    std::vector<double> frames, singles;

    // Only the ground and the sky: every object but the ground, the camera and the light goes.
    bool onlyGround = false;

    bool Open(bool merged, bool withHud, std::string& problem) {
        auto device = BenchWindow()->CreateDevice(problem);
        if (device->isNull()) return false;
        world = std::make_unique<World>();
        Renderer::Settings settings;
        settings.mergeStatic = merged;
        settings.cullHiddenFaces = merged;
        settings.frustumCulling = merged;
        settings.skipSceneUnderOpaqueUi = merged;
        renderer = std::make_unique<Renderer>(*world, std::move(device), settings);
        renderer->Attach();
        BuildShowcaseScene(*world, IssueScene());
        if (onlyGround) {
            std::vector<SceneObject*> off;
            Scene& scene = world->activeScene();
            for (size_t i = 0; i < scene.rootCount(); ++i)
                if (SceneObject* o = scene.root(i);
                    o->name() != "Ground" && o->name() != "Camera" && o->name() != "Sun")
                    off.push_back(o);
            for (SceneObject* o : off) o->SetActive(false);
        }
        static const ComponentRegistry registry = [] {
            ComponentRegistry r;
            ui::RegisterUiComponents(r);
            anim::RegisterAnimComponents(r);
            return r;
        }();
        const Template* t = withHud ? world->resources().LoadTemplate("Ui/SampleHud") : nullptr;
        if (t) {
            InstantiateOptions options;
            options.registry = &registry;
            // The HUD of play: top bar, progress and shop, without the reward popup over a
            // dimmed screen.
            if (SceneObject* hud = Instantiate(*world, *t, options))
                for (const char* modal : {"Dimmer", "Popup"})
                    if (SceneObject* o = hud->Find(modal)) o->SetActive(false);
        }
        // The UI goes on top as in the game: rebuilt every frame it is drawn.
        renderer->SetUiProvider([this]() -> const ui::DrawList* {
            ui::BuildDrawList(*world, hud);
            return &hud;
        });
        // Warm up: programs compile, meshes upload, batches build, particles fill the air.
        for (int i = 0; i < 30; ++i) Frame();
        renderer->device().Finish();
        return true;
    }
    void Frame() {
        world->Frame(1.0 / 60.0);
        BenchWindow()->Present(*world);
    }
    // Frames as the game loop runs them (frame, then present), so they overlap.
    void OverlappedBlock(int n) {
        renderer->device().Finish();
        const auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) Frame();
        // Presenting does not wait on this driver: the block ends when its last frame is drawn.
        renderer->device().Finish();
        frames.push_back(Ms(Clock::now() - t0) / n);
    }
    // Frames each waited on until drawn.
    void Singles(int n) {
        for (int i = 0; i < n; ++i) {
            renderer->device().Finish();
            const auto t0 = Clock::now();
            world->Frame(1.0 / 60.0);
            renderer->device().Finish();
            singles.push_back(Ms(Clock::now() - t0));
            BenchWindow()->Present(*world);
        }
    }
};

void BM_RenderStationMergedVsNaive(benchmark::State& state) {
    if (!BenchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    std::string problem;
    Contender merged, naive;
    const bool withHud = state.range(0) != 0;
    if (!merged.Open(true, withHud, problem) || !naive.Open(false, withHud, problem)) {
        state.SkipWithError(("no usable GL: " + problem).c_str());
        return;
    }
    for (auto _ : state)
        for (Contender* c : {&merged, &naive}) {
            c->OverlappedBlock(32);
            c->Singles(4);
        }
    for (auto [c, name] : {std::pair{&merged, "merged_"}, std::pair{&naive, "naive_"}}) {
        const FrameStats& s = c->renderer->lastFrameStats();
        state.counters[std::string(name) + "frame_ms"] = Median(c->frames);
        state.counters[std::string(name) + "single_ms"] = Median(c->singles);
        state.counters[std::string(name) + "draw_calls"] = static_cast<double>(s.drawCalls);
        state.counters[std::string(name) + "triangles"] = static_cast<double>(s.triangles);
    }
    state.counters["speedup_frame"] = Median(naive.frames) / Median(merged.frames);
    state.counters["speedup_single"] = Median(naive.singles) / Median(merged.singles);
    if (const char* png = std::getenv("RAMBLEWICK_BENCH_PNG")) {
        // The window holds whichever frame was drawn last: draw each again just before saving.
        auto named = [&](const char* suffix) {
            std::string path = png;
            const size_t dot = path.rfind(".png");
            return dot == std::string::npos ? path + suffix + ".png" : path.insert(dot, suffix);
        };
        merged.world->Frame(1.0 / 60.0);
        merged.renderer->SaveScreenshot(withHud ? named("_hud") : std::string(png));
        naive.world->Frame(1.0 / 60.0);
        naive.renderer->SaveScreenshot(named(withHud ? "_hud_naive" : "_naive"));
    }
}

void BM_RenderFloor(benchmark::State& state) {
    if (!BenchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    std::string problem;
    Contender floor;
    floor.onlyGround = true;
    if (!floor.Open(true, state.range(0) != 0, problem)) {
        state.SkipWithError(("no usable GL: " + problem).c_str());
        return;
    }
    for (auto _ : state) {
        floor.OverlappedBlock(32);
        floor.Singles(4);
    }
    state.counters["frame_ms"] = Median(floor.frames);
    state.counters["single_ms"] = Median(floor.singles);
    state.counters["draw_calls"] = static_cast<double>(floor.renderer->lastFrameStats().drawCalls);
    state.counters["triangles"] = static_cast<double>(floor.renderer->lastFrameStats().triangles);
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

// Argument: with the HUD (1) or the 3-D scene alone (0).
BENCHMARK(BM_RenderStationMergedVsNaive)->Arg(1)->Arg(0)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFloor)->Arg(0)->Arg(1)->Iterations(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticBatchBlockAdded)->Unit(benchmark::kMicrosecond);

}  // namespace
