// The cycle of Game: Running -> Braking -> Building -> Leaving -> Running, its operations and
// the callbacks that move it on, each doing nothing outside the state it expects.
//
// One cycle sequence runs at a time (cycleSequence_): a later step of the cycle replaces a wait
// of an earlier one, so a run that was waiting for the biome change never overwrites the
// braking that the world map's Next button started meanwhile.

#include <functional>

#include "audio/audio_clip_library.hpp"
#include "building/station.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker_manager.hpp"
#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "journey/biome_manager.hpp"
#include "journey/cam_pivot.hpp"
#include "journey/recycler_attached.hpp"
#include "journey/station_manager.hpp"
#include "journey/train.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "rewards/claim_popup.hpp"
#include "rewards/rv_manager.hpp"
#include "rewards/time_attack_quest.hpp"
#include "services/events.hpp"
#include "ui/appear_ui.hpp"
#include "ui/ui_manager.hpp"
#include "ui/world_map_popup.hpp"

namespace Tollerby {

// ---- callbacks --------------------------------------------------------------------------------

void Game::BrakeCallback() {
    if (state != State::Running) return;
    StartBrake();
}

void Game::SudoBrake() {
    // Braking in Building would drop the station half built: the map's Next button only shows
    // once a station is left, so that can only be a stray call.
    if (state == State::Braking || state == State::Building) return;
    state = State::Braking;
    StopSequence(cycleSequence_);
    cycleSequence_ = StartSequence(BrakeWhenBiomeChanged());
}

void Game::StoppedCallback() {
    if (state != State::Braking) return;
    StartBuild(false);
}

void Game::BuildStarted() {
    if (UiManager* hud = ui.get())
        if (Rvs::TimeAttackQuest* quest = hud->timeAttackQuest.get()) quest->BuildStarted();
}

void Game::BuildDoneCallback() {
    // No offer stays on screen over a finished station.
    if (RvManager* offers = rvs.get()) offers->HideAllRvPlace();
    if (UiManager* hud = ui.get())
        if (Rvs::TimeAttackQuest* quest = hud->timeAttackQuest.get()) quest->BuildFinished();
}

void Game::BuildFinishedCallback() {
    if (state != State::Building) return;
    LeaveAfterClaimBuild();
}

void Game::TrainRunCallback() {
    if (state != State::Leaving) return;
    StartRun();
}

// ---- operations -------------------------------------------------------------------------------

void Game::ChangeBiome(int32_t station) {
    // Always a change over time, also to the same biome: the leave waits for it to be over.
    const int32_t index = UpgradeManager::GetBiomeIndex(this, station);
    if (BiomeManager* b = biome.get()) b->Change(index, leaveBiomeTransitionDelay);
    // Each biome has its own music, cross-faded in by the sound library.
    Common::AudioClipLibrary::PlayBiomeBgm(index);
}

bool Game::BiomeChanging() const {
    const BiomeManager* b = biome.get();
    return b && b->Changing;
}

void Game::StartRun() {
    StopSequence(cycleSequence_);
    cycleSequence_ = StartSequence(RunWhenBiomeChanged());
}

engine::Sequence Game::RunWhenBiomeChanged() {
    std::function<bool()> changing = [this] { return BiomeChanging(); };
    co_await engine::WaitWhile{changing};
    LoadUpgrades();
    state = State::Running;
    // After a station the world map is open, and its Next button sends the train on instead.
    UiManager* hud = ui.get();
    const Ui::WorldMapPopup* map = hud ? hud->worldMap.get() : nullptr;
    if (hud && !(map && map->sceneObject().activeSelf())) hud->SetStopButtonVisible(true);
}

void Game::StartBrake() {
    state = State::Braking;
    if (UiManager* hud = ui.get()) hud->SetStopButtonVisible(false);
    if (stations) stations->SpawnAsync(Station());
    // The train slows to a stop and calls StoppedCallback; without one it stands at once.
    if (Systems::Train* t = train())
        t->Brake();
    else
        StoppedCallback();
}

engine::Sequence Game::BrakeWhenBiomeChanged() {
    std::function<bool()> changing = [this] { return BiomeChanging(); };
    co_await engine::WaitWhile{changing};
    co_await engine::WaitSeconds{1.0f};
    StartBrake();
}

void Game::StartBuild(bool skipClean) {
    if (stations && stations->LoadEnd()) {
        StartBuildInternal(skipClean);
        return;
    }
    StopSequence(cycleSequence_);
    cycleSequence_ = StartSequence(WaitForStationAsyncLoad(skipClean));
}

engine::Sequence Game::WaitForStationAsyncLoad(bool skipClean) {
    Events::StationLoadLate(Station());
    std::function<bool()> loaded = [this] { return stations && stations->LoadEnd(); };
    co_await engine::WaitUntil{loaded};
    StartBuildInternal(skipClean);
}

void Game::StartBuildInternal(bool skipClean) {
    state = State::Building;
    if (RvManager* offers = rvs.get()) offers->activatable = true;
    if (CamPivot* rig = cam.get()) rig->rotateEnabled = true;
    // The world map is shown at the first build. Only there: later, a highlight that holds
    // the game still (the lab's tab) would sit under a map that cannot animate away.
    const SaveState& save = SaveState::Instance();
    if (save.tutorialLevel == 0 && save.level == 0)
        if (Ui::WorldMapPopup* map = ui ? ui->worldMap.get() : nullptr) map->Show();
    if (stations) stations->SpawnAsyncEnd();
    if (Systems::WorkerManager* w = workers.get()) {
        if (Systems::SupporterManager* crew = w->supporters.get()) crew->UnBoard();
        if (skipClean) w->SkipCleans();
        w->StartBuild();
    }
    if (UiManager* hud = ui.get()) {
        hud->SetInGameUiVisible(true);
        hud->UpdateTab();
        hud->UpdateProgRewardIcon();
    }
    Events::BuildStart();
}

void Game::LeaveAfterClaimBuild() {
    StopSequence(cycleSequence_);
    cycleSequence_ = StartSequence(LeaveWhenClaimed());
    if (RvManager* offers = rvs.get()) offers->activatable = false;
    if (auto* sound = Common::AudioClipLibrary::Instance())
        sound->PlaySFX(Common::AudioClipLibrary::SFXType::StageClear, true);
}

engine::Sequence Game::LeaveWhenClaimed() {
    if (UiManager* hud = ui.get()) hud->SetInGameUiVisible(false);
    // The build-progress bar plays its disappear clip first.
    std::function<bool()> barLeaving = [this] {
        const UiManager* hud = ui.get();
        const Ui::AppearUi* bar = hud ? hud->buildProgress.get() : nullptr;
        return bar && bar->isDisappearing();
    };
    co_await engine::WaitWhile{barLeaving};
    const int64_t reward = UpgradeManager::GetRewardOfStation(Station());
    engine::Ref<Ui::BuildClaimPopup> popup;
    if (UiManager* hud = ui.get()) popup = hud->buildClaimPopup;
    if (popup) {
        // Claiming adds the level, clears the block count, saves and closes the popup.
        popup->Show(reward);
        std::function<bool()> open = [popup] { return popup && popup->sceneObject().activeSelf(); };
        co_await engine::WaitWhile{open};
    } else {
        // A HUD without the claim popup: the station's reward is claimed at once.
        ClaimStationAtOnce();
    }
    StartLeave();
}

void Game::ClaimStationAtOnce() {
    Manager::GemIncome(UpgradeManager::GetRewardOfStation(Station()));
    SaveState& s = SaveState::Instance();
    s.level = UpgradeManager::NextLevel(s.level);
    s.buildingBlockCount = 0;
    SaveState::SaveInstance();
}

void Game::StartLeave() {
    state = State::Leaving;
    Systems::Train* t = train();
    // The finished station scrolls away with the scenery and goes once 500 units away.
    Systems::Station* finished = stations ? stations->current.get() : nullptr;
    if (finished && t && t->rails()) {
        auto& attached = finished->sceneObject().AddComponent<RecyclerAttached>();
        attached.maxDistance = kLeftStationDistance;
        attached.AttachTo(*t->rails(), 0.0f);
    }
    const Systems::SupporterManager* crew = Systems::GameSupporters();
    Events::BuildFinish(crew ? crew->Count(SupporterKind::WorkerDog) : 0,
                        crew ? crew->Count(SupporterKind::MegaphoneMan) : 0,
                        crew ? crew->Count(SupporterKind::MedivacDrone) : 0);
    ChangeBiome(Station());
    StopSequence(worldMapSequence_);
    worldMapSequence_ = StartSequence(ShowWorldMapAfterLeave());
    // After the first template, and each time the level wraps round to it again.
    if (Station() == 1)
        if (UiManager* hud = ui.get()) hud->ShowRateUsPopup();
    // The train accelerates and calls TrainRunCallback; without one it is at full speed at once.
    if (t)
        t->Go();
    else
        TrainRunCallback();
}

engine::Sequence Game::ShowWorldMapAfterLeave() {
    co_await engine::WaitSeconds{afterClaimWorldMapDelay};
    Ui::WorldMapPopup* map = ui ? ui->worldMap.get() : nullptr;
    if (!map) co_return;
    // The station just finished: the claim already moved the level on.
    const int32_t finished = ClampStation(Station() - 1);
    map->isClearProcessing = true;
    map->Show();
    map->SetCurrentStage(finished);
    map->SetNextButtonEnabled();
    co_await engine::WaitSeconds{afterWorldMapShowClearDelay};
    // The map may have been closed meanwhile; its clear ends isClearProcessing itself.
    if (Ui::WorldMapPopup* open = ui ? ui->worldMap.get() : nullptr) open->ClearStage(finished);
}

}  // namespace Tollerby
