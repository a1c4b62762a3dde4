#include "app/game_app.hpp"

#include <memory>

#include "game/autoplay.hpp"
#include "game/game_components.hpp"
#include "game/progress_report.hpp"
#include "journey/station_preview.hpp"
#include "platform/app/data_folder.hpp"
#include "platform/app/frame_drawing.hpp"
#include "platform/app/frame_driver.hpp"
#include "platform/app/quit_signal.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/silent_backend.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/notify/file_notification_service.hpp"
#include "platform/services/desktop_services.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/window/error_dialog.hpp"
#include "platform/window/sdl_controller_haptics.hpp"
#include "platform/window/windowed_run.hpp"

namespace {

// The headless wall clock starts at a given moment and moves with the frames' real time, so a
// run with the same seed and start is the same run.
class FrameWallClock final : public engine::IWallClock {
public:
    FrameWallClock(const engine::World& world, int64_t startMillis)
        : world_(world), startMillis_(startMillis) {}
    int64_t UnixSeconds() const override { return UnixMilliseconds() / 1000; }
    int64_t UnixMilliseconds() const override {
        return startMillis_ + static_cast<int64_t>(world_.time().unscaledTime * 1000.0);
    }
    engine::LocalDateTime LocalNow() const override {
        // Local zone of the machine, as the real clock would give.
        engine::SystemWallClock sys;
        const int64_t offsetMinutes =
            (engine::UnixSecondsFromCivil(sys.LocalNow(), 0) - sys.UnixSeconds()) / 60;
        return engine::CivilFromUnixMillis(UnixMilliseconds(), static_cast<int>(offsetMinutes));
    }

private:
    const engine::World& world_;
    int64_t startMillis_;
};

}  // namespace

int RunGame(const AppOptions& options) {
    engine::DataFolder folder = engine::ResolveDataFolder(options.dataDir);
    // Held until the game has made its last save (it outlives the world below).
    const engine::DataFolderLock::Attempt claim = engine::ClaimDataFolder(folder);
    if (claim.inUse) {
        const std::string message = fmt::format(
            "the data folder {} is in use: {}. Close that game first, or give this one a "
            "folder of its own with --data-dir.",
            folder.path, claim.problem);
        engine::log::Error("{}", message);
        if (!options.headless && options.screenshotPath.empty())
            engine::ShowErrorDialog("Ramblewick is already running",
                                    "Ramblewick is already running: " + message);
        return 1;
    }
    engine::World::Options worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.contentDir = options.contentDir;
    engine::World world(worldOptions);
    engine::EngineServices& services = world.services();
    services.SetPreferences(engine::OpenDataFolder(folder));
    services.SetNotifications(engine::notify::OpenNotificationService(folder.path, folder.writable));
    engine::log::Info("ramblewick {} starting; data folder {}", RAMBLEWICK_VERSION, folder.path);
    // Only a player at the window gets a browser or mail program opened for them.
    const bool openWithDesktop = !options.headless && options.screenshotPath.empty();
    const auto serviceSession =
        engine::services::StartDesktopServices(services, folder.writable ? folder.path : std::string(),
                                               engine::services::DefaultSettingsPath(), openWithDesktop);
    Tollerby::RegisterGameComponents(services.components());

    if (!options.headless && options.screenshotPath.empty())
        world.SetHaptics(std::make_shared<engine::SdlControllerHaptics>());
    if (options.headless) {
        // Nobody listens to a run many times faster than real time, and voices timed by the
        // frames' clock (not the sound card's) keep the run the same every time.
        services.audio().SetBackend(std::make_unique<engine::audio::SilentAudioBackend>());
        const int64_t start = options.startUnixSeconds >= 0 ? options.startUnixSeconds * 1000
                                                            : engine::SystemWallClock().UnixMilliseconds();
        world.SetClock(std::make_shared<FrameWallClock>(world, start));
    }

    if (options.previewStation >= 0) {
        if (!Tollerby::BuildHelper::ShowStationPreview(world, options.previewStation)) return 1;
    } else if (!world.scenes().LoadScene(options.scene, /*additive=*/false)) {
        engine::log::Error("the base scene '{}' could not be loaded from {}", options.scene,
                           world.resources().contentDir());
        return 1;
    }

    if (options.autoplay) {
        engine::SceneObject& player = world.CreateObject("Autoplay");
        // Only the window pumps events (and clears last frame's presses).
        player.AddComponent<Tollerby::Autoplay>().clearsInput =
            options.headless || !options.screenshotPath.empty();
    }

    if (options.progressSeconds > 0)
        world.CreateObject("ProgressReport").AddComponent<Tollerby::ProgressReport>().intervalSeconds =
            options.progressSeconds;

    engine::FrameDriver driver(world);
    if (options.headless) {
        // The same frame as the window's: the renderer draws on the null device (which counts
        // what it is given) and the UI's draw list is built, unless drawing is switched off.
        std::unique_ptr<engine::FrameDrawing> drawing;
        if (!options.noDraw) drawing = std::make_unique<engine::FrameDrawing>(world, nullptr);
        // A terminated headless run still quits through the ordinary path below, and saves.
        engine::InstallQuitSignalHandlers();
        driver.RunUntil(engine::QuitSignalled, options.frames >= 0 ? options.frames : 600);
        if (drawing) {
            const engine::FrameDrawing::Totals& t = drawing->totals();
            engine::log::Info("headless: {} frames drawn on the null device, {} draw calls, {} UI commands",
                              t.frames, t.drawCalls, t.uiCommands);
        }
    } else {
        engine::WindowedRunOptions run{options.frames, options.screenshotPath, folder.path};
        run.width = options.windowWidth;
        run.height = options.windowHeight;
        for (size_t i = 0; i < options.safeArea.size() && i < 4; ++i) run.safeInset[i] = options.safeArea[i];
        if (const int code = engine::RunWindowed(world, driver, run)) return code;
    }
    world.NotifyApplicationQuit();
    services.preferences().Save();
    engine::log::Flush();
    return 0;
}
