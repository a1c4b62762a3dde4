// What one gameplay report costs the main thread: building its parameters, the hub's flush and
// the desktop services writing it (event files, and the collector's journal when one is set).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "economy/save_state.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/services/desktop_services.hpp"
#include "services/ad.hpp"
#include "services/analytics_collection.hpp"
#include "services/events.hpp"

namespace {

void RunEvents(benchmark::State& state, bool withCollector) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("ramblewick-bench-events-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    engine::services::DesktopServiceOptions options;
    options.dataFolder = folder.string();
    // Nobody listens on port 9: uploads fail and everything stays in the journal and outbox,
    // which is the costlier path for the main thread.
    if (withCollector) options.settings.collectorUrl = "http://127.0.0.1:9/";
    options.settings.retrySeconds = 3600;
    auto desktop = engine::services::DesktopServices::Create(options);
    {
        engine::World world;
        AnalyticsCollection::SetEnabled(true);
        world.services().InstallServices(desktop->set());
        Tollerby::SaveState::Transient(std::make_shared<Tollerby::SaveState>());
        world.CreateObject("Ad").AddComponent<Ad>();
        for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);  // the services are up
        for (auto _ : state) Tollerby::Events::Upgrade(Tollerby::UpgradeKind::UnitIncome, 4);
        state.SetItemsProcessed(state.iterations());
    }
    fs::remove_all(folder);
}

void BM_UpgradeEventToFiles(benchmark::State& state) {
    RunEvents(state, false);
}
void BM_UpgradeEventToFilesAndCollectorJournal(benchmark::State& state) {
    RunEvents(state, true);
}

}  // namespace

BENCHMARK(BM_UpgradeEventToFiles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpgradeEventToFilesAndCollectorJournal)->Unit(benchmark::kMicrosecond);
