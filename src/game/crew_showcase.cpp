/*
 * Sets up a build in one pass and leaves the rest to sequences and callbacks. Start swaps in a
 * filled record, takes over the build cycle and the Game's references, then spawns the station,
 * equips the crew and starts the build. The HUD and the special builders follow in sequences that
 * wait first. Build callbacks arrive through the shared cycle link, which is given back on
 * destruction.
 */
#include "game/crew_showcase.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "building/crew_train.hpp"
#include "building/package_spawner.hpp"
#include "building/station.hpp"
#include "building/supporter_manager.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "journey/station_manager.hpp"
#include "platform/core/log.hpp"
#include "rewards/time_attack_quest.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::BuildHelper {

// The references are checked before any shared state is touched, so a badly wired scene logs an
// error and leaves the record, the cycle and the Game as they were.
void CrewShowcase::Start() {
    Systems::StationManager* s = stations.get();
    Systems::WorkerManager* w = workers.get();
    Systems::ICrewTrain* t = train.get();
    Systems::PackageSpawner* deposit = w ? w->packages.get() : nullptr;
    if (!s || !w || !t || !deposit || !Game::Instance) {
        engine::log::Error("CrewShowcase '{}': needs stations, workers with a deposit, a train and a Game",
                           sceneObject().name());
        return;
    }
    auto record = std::make_shared<SaveState>();
    record->upgrades.Set(UpgradeKind::WorkerTier, tier);
    record->inGameUpgrades.Set(InGameUpgradeKind::Package, packageLevel);
    record->supportersCount.Set(SupporterKind::WorkerDog, dogs);
    record->supportersCount.Set(SupporterKind::MegaphoneMan, megaphones);
    record->supportersCount.Set(SupporterKind::MedivacDrone, drones);
    for (SupporterKind kind :
         {SupporterKind::WorkerDog, SupporterKind::MegaphoneMan, SupporterKind::MedivacDrone})
        record->supportersUpgrade.Set(kind, supporterLevel);
    SaveState::Transient(record);
    // Taken unconditionally, while Game::Awake takes the cycle only when it is empty, so either
    // order of the two ends with this director holding it.
    Systems::CrewLinks::cycle.Set(this, this);

    // The director is the controller here: the game's own start-up never runs (it would start a
    // run and save), and the HUD sees a loaded game.
    Game::Instance->StopAllSequences();
    Game::IsFullyLoading = true;
    Game::Instance->stations = stations;
    Game::Instance->workers = workers;
    s->Spawn(stationIndex);
    s->SpawnAsyncEnd();
    Systems::Station* site = s->CurrentStation();
    if (!site) return;  // the station manager said why

    deposit->AttachTrain(*t);
    deposit->Count = deposit->Cap();
    w->currentTier = tier;
    w->curTierWorkerCount = crewSize;
    w->prevTierWorkerCount = 0;
    w->UpdateTier();
    w->SetSpeed(speed);
    const float share = std::clamp(builtShare, 0.0f, 1.0f);
    // The share is clamped and the product rounded down: 52 blocks at 0.4 give 20.8, so 20 are
    // completed. This comes before StartBuild, as when Game resumes a station, so that the first
    // hand-out of blocks starts after them.
    w->Skip(static_cast<int32_t>(std::floor(static_cast<float>(site->Count()) * share)), false, false, false);
    if (Systems::SupporterManager* crew = w->supporters.get()) {
        crew->ApplySavedCounts();
        crew->UnBoard();
    }
    w->StartBuild();
    StartSequence(ShowHud());
    if (superWorkerAfter >= 0.0f) StartSequence(CallSpecialBuilder(superWorkerAfter, true));
    if (ufoAfter >= 0.0f) StartSequence(CallSpecialBuilder(ufoAfter, false));
}

// The crew is looked up again after the wait, since it may have gone in the meantime.
engine::Sequence CrewShowcase::CallSpecialBuilder(float after, bool superWorker) {
    co_await engine::WaitSeconds{after};
    if (Systems::WorkerManager* w = workers.get()) {
        if (superWorker)
            w->ActivateSuperWorker();
        else
            w->ActivateUfo();
    }
}

engine::Sequence CrewShowcase::ShowHud() {
    // The HUD registers when it starts, in the same frame as this director or the next one.
    co_await engine::NextFrame{};
    UiManager* ui = Game::Instance ? Game::Instance->ui.get() : nullptr;
    Systems::WorkerManager* w = workers.get();
    const Systems::Station* site = w ? w->station() : nullptr;
    if (!ui || !site) co_return;
    ui->SetStopButtonVisible(false);
    ui->SetInGameUiVisible(true);
    // Read after the skip in Start, so the bar opens with the finished share already counted.
    ui->SetBuildProgress(site->DoneCount(), site->Count());
    // The build started before the HUD was there to hear of it.
    if (Rvs::TimeAttackQuest* quest = ui->timeAttackQuest.get()) quest->BuildStarted();
}

// Without a HUD the call is dropped; ShowHud repeats it for a build that started too early.
void CrewShowcase::BuildStarted() {
    if (UiManager* ui = Game::Instance ? Game::Instance->ui.get() : nullptr)
        if (Rvs::TimeAttackQuest* quest = ui->timeAttackQuest.get()) quest->BuildStarted();
}

void CrewShowcase::BuildDoneCallback() {
    if (UiManager* ui = Game::Instance ? Game::Instance->ui.get() : nullptr)
        if (Rvs::TimeAttackQuest* quest = ui->timeAttackQuest.get()) quest->BuildFinished();
}

// Resets the link only while it still points here, so a later holder keeps it.
void CrewShowcase::OnDestroy() {
    if (Systems::CrewLinks::cycle.get() == this) Systems::CrewLinks::cycle.Reset();
}

}  // namespace Tollerby::BuildHelper
