// The game's HUD (content/Ui/Hud.json) during a build: 100 coins in flight towards the money
// counter, the balances changing every frame, the progress bar and the package counter
// reported every frame as the build loop and the deposit do.
//
// Goal: a frame of UI logic and layout (the whole world frame: the flights, the counters, the
// HUD's late work and the canvas layout) costs at most 1 ms and allocates nothing once steady.
// Drawing is measured elsewhere (ui_hud_bench, render_bench).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "allocation_counter.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/floating_ui.hpp"
#include "ui/ui_manager.hpp"

namespace {

using namespace Tollerby;
constexpr double kFrame = 1.0 / 60.0;

void BM_HudFrameWith100CoinsInFlight(benchmark::State& state) {
    engine::log::SetConsoleOutput(false);
    engine::World world;
    RegisterGameComponents(world.services().components());
    world.services().SetPreferences(std::make_shared<engine::MemoryPreferenceStore>());
    world.services().screen().SetSize(1280, 720);
    auto save = std::make_shared<SaveState>();
    SaveState::Transient(save);
    Game::IsFullyLoading = true;
    const engine::Template* hud = world.resources().LoadTemplate("Ui/Hud");
    engine::SceneObject* root = hud ? engine::Instantiate(world, *hud) : nullptr;
    if (!root) {
        state.SkipWithError("the HUD template did not load");
        return;
    }
    UiManager* ui = root->GetComponent<UiManager>();
    world.Frame(kFrame);
    ui->SetInGameUiVisible(true);

    // The coins chase a counter that keeps moving, so none arrives while the frames are measured.
    engine::SceneObject* counter = &world.CreateObject("MovingCounter", root);
    counter->AddComponent<engine::ui::RectTransform>();
    auto* counterRect = counter->GetComponent<engine::ui::RectTransform>();
    std::vector<Ui::FloatingMoney*> spawned;
    for (int i = 0; i < 100; ++i)
        ui->SpawnMoneyAtScreen({float(40 + i * 12), float(100 + (i % 7) * 60)}, 5, counter);
    root->Find("Flying")->GetComponentsInChildren(spawned);
    std::vector<engine::Ref<Ui::FloatingMoney>> coins(spawned.begin(), spawned.end());
    int64_t n = 0;
    auto frame = [&] {
        ++n;
        counterRect->SetAnchoredPosition({(n % 2) ? 500.0f : -500.0f, 0.0f});
        for (const auto& coin : coins)
            if (coin) coin->start = world.time().time;  // under the 10 s cap
        save->money += 7;
        save->gem += n % 3 == 0;
        // Counts that never land on a quarter point, as during most of a build.
        ui->SetBuildProgress(static_cast<int32_t>(5 + n % 2), 200);
        ui->SetPackageStatus(static_cast<int32_t>(n % 30), 30);
        world.Frame(kFrame);
    };
    // Warm up: every label built once, every list at its size, the stop button hidden by itself.
    for (int i = 0; i < 420; ++i) frame();

    auto inFlight = [&coins] {
        size_t flying = 0;
        for (const auto& coin : coins) flying += coin && !coin->hasArrived();
        return flying;
    };
    // Steady frames: those in which no coin lands (a landing sends its coin back to the HUD's pool).
    uint64_t steadyFrames = 0, steadyAllocs = 0;
    const uint64_t before = bench_support::allocations.load();
    bool first = true;
    for (auto _ : state) {
        const size_t flyingBefore = inFlight();
        const uint64_t frameStart = bench_support::allocations.load();
        frame();
        // The benchmark library's own first-iteration set-up is no frame of ours.
        if (inFlight() == flyingBefore && !first) {
            ++steadyFrames;
            steadyAllocs += bench_support::allocations.load() - frameStart;
        }
        first = false;
    }
    const uint64_t after = bench_support::allocations.load();
    const size_t flying = inFlight();
    state.counters["allocs/steady frame"] =
        double(steadyAllocs) / double(std::max<uint64_t>(steadyFrames, 1));
    state.counters["steady frames"] = double(steadyFrames);
    state.counters["allocs/frame"] = double(after - before) / double(state.iterations());
    state.counters["coins in flight"] = double(flying);
    SaveState::Transient(nullptr);
}
BENCHMARK(BM_HudFrameWith100CoinsInFlight)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
