#include "game/game.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "audio/audio_clip_library.hpp"
#include "building/package_spawner.hpp"
#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "journey/biome_manager.hpp"
#include "journey/cam_pivot.hpp"
#include "journey/deco_spawner.hpp"
#include "journey/station_manager.hpp"
#include "journey/train.hpp"
#include "journey/train_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "rewards/claim_popup.hpp"
#include "rewards/vip_system.hpp"
#include "ui/appear_ui.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby {

// ---- derived ----------------------------------------------------------------------------------

int32_t Game::StationCount() {
    return UpgradeManager::Counts().StationLength();
}

int32_t Game::ClampStation(int32_t station) {
    const int32_t n = StationCount();
    if (n <= 0) return 0;
    return ((station % n) + n) % n;
}

int32_t Game::Station() {
    return ClampStation(SaveState::Instance().level);
}

// ---- lifecycle --------------------------------------------------------------------------------

Game::Game() : counts_(*this) {}

void Game::Awake() {
    GameState& state = GameState::Of(world());
    state.game = this;
    state.fullyLoading = false;
    state.catalogueCounts = &counts_;
    // The crew asks the controller about the cycle; a developer director may take over later.
    if (!Systems::CrewLinks::cycle) Systems::CrewLinks::cycle.Set(this, &sceneObject());
    waitLoadingSequence_ = StartSequence(WaitFullyLoading());
}

void Game::OnDestroy() {
    if (Systems::CrewLinks::cycle.get() == this) Systems::CrewLinks::cycle.Reset();
    GameState& state = GameState::Of(world());
    if (state.catalogueCounts == &counts_) state.catalogueCounts = nullptr;
    if (state.game == this) {
        state.game = nullptr;
        state.fullyLoading = false;
    }
}

void Game::Update() {
    HandleTaps();
    updateCamera();
}

// ---- start-up ---------------------------------------------------------------------------------

engine::Sequence Game::WaitFullyLoading() {
    // The managers start-up waits for, in order. Each is tested once per frame until it holds.
    struct Wait {
        const char* name;
        std::function<bool()> holds;
    };
    const Wait waits[] = {
        {"Game", [] { return Instance != nullptr; }},
        {"the biomes (BiomeManager)", [this] { return static_cast<bool>(biome); }},
        {"the station list (StationManager)", [this] { return static_cast<bool>(stations); }},
        {"the trains (TrainManager)", [this] { return static_cast<bool>(trains); }},
        {"the crew (WorkerManager)", [this] { return static_cast<bool>(workers); }},
        {"the HUD (UiManager)", [this] { return static_cast<bool>(ui); }},
        {"the roadside scenery (DecoSpawner)", [this] { return static_cast<bool>(decos); }},
        // Not among the seven of old, but start-up uses it: it registers in the same frames.
        {"the camera rig (CamPivot)", [this] { return static_cast<bool>(cam); }},
    };
    for (const Wait& wait : waits) {
        const double since = world().time().unscaledTime;
        bool named = false;
        std::function<bool()> holdsOrLate = [&] {
            if (wait.holds()) return true;
            if (!named && world().time().unscaledTime - since >= kMissingManagerSeconds) {
                named = true;
                engine::log::Error("Game: the game could not start: {} never registered", wait.name);
                ShowStartFailure(wait.name);
            }
            return false;
        };
        if (!wait.holds()) co_await engine::WaitUntil{holdsOrLate};
    }
    GameState::Of(world()).fullyLoading = true;
    // The offline earnings and the timers start with the game itself, not with the component: a
    // scene that never becomes the game (a manager missing, a developer scene) never writes
    // the saved record.
    PayOfflineEarnings();
    StartSequence(PeriodicSave());
    StartSequence(VipCrystalCheck());
    LazyInitialize();
}

void Game::ShowStartFailure(const std::string& missing) {
    engine::ui::Text* reason = startFailureReason.get();
    if (!reason) return;
    reason->SetText(fmt::format("Missing from the game: {}. Please reinstall it.", missing));
    engine::SceneObject* screen = &reason->sceneObject();
    while (screen->parent()) screen = screen->parent();
    screen->SetActive(true);
}

void Game::LazyInitialize() {
    SaveState& s = SaveState::Instance();
    if (s.level < 0) {
        engine::log::Warn("Game: the saved level {} is negative; starting from level 0", s.level);
        s.level = 0;
    }
    const int32_t trainCount = static_cast<int32_t>(trains->trainTemplates.size());
    if (s.trainSelect < 0 || s.trainSelect >= trainCount) {
        engine::log::Warn("Game: the saved train {} is not one of the {} trains; train 0 is taken",
                          s.trainSelect, trainCount);
        s.trainSelect = 0;
    }
    SelectTrain(s.trainSelect);
    // The scenery of the current station's biome, at once.
    BiomeManager::SetBiomeIndex(UpgradeManager::GetBiomeIndex(this, Station()));
    Common::AudioClipLibrary::PlayBiomeBgm(BiomeManager::BiomeIndex());
    decos->InitSpawn();
    ConnectStopButton();
    // The station manager's developer spawn frames the station through the game's camera.
    engine::Ref<Game> self(this);
    stations->frameStation = [self](Systems::Station& station) {
        if (self) self->SetCameraToModule(station);
    };

    if (s.buildingBlockCount <= 0) {
        // The train runs for a while before it brakes at this station: read its file meanwhile.
        stations->ReadAhead(Station());
        StartRun();
        if (Systems::Train* t = train()) t->GoImmediate();
        if (engine::Camera* camera = cam->cam.get()) camera->orthographicSize = cam->runSize;
        cam->transform().SetLocalPosition(cam->runLocalPos);
        // The in-game panels and the build bar wait hidden, without their clips, until the
        // first build.
        ui->SetInGameUiVisible(false);
        if (Ui::AppearUi* panel = ui->inGame.get()) panel->SetVisibleImmediate(false);
        if (Ui::AppearUi* bar = ui->buildProgress.get()) bar->SetVisibleImmediate(false);
        return;
    }

    // Resume: the player left during a build; that many blocks of this station were done.
    LoadUpgrades();
    if (Systems::Train* t = train()) t->BrakeImmediate(true);
    if (Ui::AppearUi* panel = ui->inGame.get()) panel->SetVisibleImmediate(true);
    ui->SetStopButtonVisible(false);
    stations->Spawn(Station());
    Systems::Station* site = stations->asyncResult.get();
    if (site && s.buildingBlockCount > site->Count()) {
        engine::log::Warn(
            "Game: the saved block count {} is more than the {} blocks of station {}; "
            "the station is resumed complete",
            s.buildingBlockCount, site->Count(), Station());
        s.buildingBlockCount = site->Count();
    }
    // The saved blocks are completed before the build starts: its first pass hands the next
    // blocks to the crew, and a block handed out before them would leave one of them to
    // complete undone (the record would hold fewer blocks than were saved until the crew
    // caught up).
    stations->SpawnAsyncEnd();
    workers->CompleteResumed(s.buildingBlockCount);
    StartBuild(true);
    workers->SkipCleans();
}

void Game::ConnectStopButton() {
    engine::ui::Button* stop = ui ? ui->stopBtn.get() : nullptr;
    if (!stop) return;
    engine::Ref<Game> self(this);
    stop->onClick.AddListener([self] {
        if (self) self->BrakeCallback();
    });
}

Systems::Train* Game::train() const {
    if (!IsFullyLoading || !trains) return nullptr;
    return trains->current.get();
}

Systems::Station* Game::station() const {
    const Systems::StationManager* s = stations.get();
    return s ? s->current.get() : nullptr;
}

void Game::PayOfflineEarnings() {
    SaveState& s = SaveState::Instance();
    int32_t seconds = 0;
    if (!s.idle.UpdateIdle(seconds)) return;
    SaveState::SaveInstance();
    offlineEarnings = UpgradeManager::GetOfflineEarnings(s.upgrades.Get(UpgradeKind::OfflineEarning), seconds,
                                                         VIPSystem::IsOfflineDouble() ? 2 : 1);
    StartSequence(BeginShowOfflinePopup(offlineEarnings));
}

engine::Sequence Game::BeginShowOfflinePopup(int64_t amount) {
    std::function<bool()> hudHere = [this] { return static_cast<bool>(ui); };
    if (!ui) co_await engine::WaitUntil{hudHere};
    // The HUD's offline popup shows the amount and pays it on claim; a HUD without one shows
    // and pays nothing.
    if (Ui::ClaimPopup* popup = ui ? ui->offlineEarnPopup.get() : nullptr) popup->Show(amount);
}

engine::Sequence Game::PeriodicSave() {
    for (;;) {
        co_await engine::WaitSeconds{kSaveInterval};
        SaveState::SaveInstance();
    }
}

engine::Sequence Game::VipCrystalCheck() {
    for (;;) {
        co_await engine::WaitSeconds{kVipCheckInterval};
        if (UiManager* hud = ui.get()) hud->CheckVipCrystal();
    }
}

// ---- saving -----------------------------------------------------------------------------------

void Game::ForceSave() {
    SaveState::SaveInstance();
}

void Game::OnApplicationPause(bool paused) {
    if (!paused) {
        pauseSaved_ = false;
        return;
    }
    // Focus lost and minimised may both arrive for one pause: it is saved once.
    if (pauseSaved_) return;
    pauseSaved_ = true;
    ForceSave();
}

void Game::OnApplicationQuit() {
    ForceSave();
}

// ---- upgrades and train -------------------------------------------------------------------------

void Game::LoadUpgrades() {
    const SaveState& s = SaveState::Instance();
    if (Systems::WorkerManager* w = workers.get()) {
        // The builders slow down by 0.3 per station index, never below 6.
        const float speed = UpgradeManager::GetValue(InGameUpgradeKind::WorkerSpeed,
                                                     s.inGameUpgrades.Get(InGameUpgradeKind::WorkerSpeed));
        w->SetSpeed(std::max(speed - 0.3f * static_cast<float>(Station()), 6.0f));
        w->ApplyCrewUpgrades();
    }
    if (UiManager* hud = ui.get()) hud->LoadUpgrades();
    if (Systems::WorkerManager* w = workers.get())
        if (Systems::PackageSpawner* deposit = w->packages.get()) deposit->LoadUpgrades();
}

void Game::SelectTrain(int32_t trainLevel) {
    // Spawns that train; the train manager moves the deposit onto it.
    TrainManager::SetLevel(trainLevel);
    SaveState::Instance().upgrades.Set(UpgradeKind::TrainSelect, trainLevel);
}

void Game::Haptic() {
    if (SaveState::Instance().MuteVibrate) return;
    world().haptics().LightImpact();
}

}  // namespace Tollerby
