/*
 * Keeps the crew and drives a station's build from clearing the site to boarding. Update spawns
 * missing workers and releases packages to the queue, while BuildLoop, a sequence, gives scenery
 * to idle workers, then blocks to workers and dogs, and finally sends everyone to the train. The
 * super worker and UFO runs, single-use workers and Skip draw blocks from the same station through
 * TryGetUnreadyUnit, beside the loop. All of them rely on a started job setting `Working` inside
 * the call. Finished blocks reach the progress display and the save record through
 * RefreshProgress.
 */
#include "building/worker_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "building/block_income.hpp"
#include "building/build_unit.hpp"
#include "building/crew_train.hpp"
#include "building/effect_burst.hpp"
#include "building/package_spawner.hpp"
#include "building/single_use_worker.hpp"
#include "building/station.hpp"
#include "building/super_worker.hpp"
#include "building/supporter_manager.hpp"
#include "building/ufo.hpp"
#include "building/worker.hpp"
#include "building/worker_dog.hpp"
#include "building/worker_tier_manager.hpp"
#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "game/manager_registration.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "services/events.hpp"

namespace Tollerby::Systems {

namespace {

// The UFO first appears this far above the super worker's point.
constexpr float kUfoStartHeight = 10.0f;

// A special builder's offer is not scheduled while its run works; at the end it may be again,
// and its run indicator is full.
void OfferRunStarts(IRunOffer* offer) {
    // A null offer is accepted here and in OfferRunEnds, so a run works without one.
    if (offer) offer->SetActivatable(false);
}
void OfferRunEnds(IRunOffer* offer) {
    if (offer) {
        offer->SetActivatable(true);
        offer->SetRunProgress(1.0f);
    }
}

// "1,234.5": one decimal, thousands grouped with commas.
std::string FormatN1(double value) {
    // The sign is left off until the end so that the grouping sees digits only. For 1234.5 the
    // whole part is "1234", the one comma goes in at index 1, and the result is "1,234.5".
    // Infinity and NaN print as "0.0".
    if (!std::isfinite(value)) return "0.0";
    std::string digits = fmt::format("{:.1f}", std::fabs(value));
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), ",");
    return (value < 0.0 ? "-" : "") + whole + digits.substr(point);
}

}  // namespace

WorkerManager* GameWorkers() {
    return Game::Instance ? Game::Instance->workers.get() : nullptr;
}

// ---- links ------------------------------------------------------------------------------------

Station* WorkerManager::station() const {
    if (!Game::Instance) return nullptr;
    return Game::Instance->station();
}

// The train is reached through the package deposit, so without a deposit there is no train, and
// spawning and placing wait.
ICrewTrain* WorkerManager::train() const {
    const PackageSpawner* deposit = packages.get();
    return deposit ? deposit->train.get() : nullptr;
}

// ---- lifecycle --------------------------------------------------------------------------------

void WorkerManager::Awake() {
    if (!workerTemplate)
        engine::log::Error("WorkerManager '{}': no workerTemplate authored", sceneObject().name());
    if (!packages)
        engine::log::Error("WorkerManager '{}': no package deposit authored", sceneObject().name());
    CreateSpecialBuilders();
}

void WorkerManager::Start() {
    RegisterIntoGame(*this, &Game::workers, RegistrationWait::WaitForGame);
}

void WorkerManager::Update() {
    // Workers that were destroyed are dropped first, which lets SpawnAsNeeded count the living
    // ones and lets the UpdateOuter loop use each reference unchecked.
    std::erase_if(workers, [](const engine::Ref<Worker>& w) { return !w; });
    PlaceSpecialBuilders();
    SpawnAsNeeded();
    for (const auto& ref : workers) ref->UpdateOuter();

    // One package released per waiting builder, first come first served.
    if (PackageSpawner* deposit = packages.get()) {
        size_t released = 0;
        // With 3 packages and 5 builders waiting, the first 3 leave the queue and Count drops to
        // 0. Leaving the queue is what a waiting builder polls for, through
        // IsWorkerWaitForPackage.
        while (released < packageQueue.size() && deposit->Count > 0) {
            ++released;
            --deposit->Count;
        }
        if (released > 0)
            packageQueue.erase(packageQueue.begin(),
                               packageQueue.begin() + static_cast<std::ptrdiff_t>(released));
    }
}

void WorkerManager::LateUpdate() {
    IWorkerProgressUi* ui = progressUiManager.get();
    if (!ui) return;
    // The list is a member reused from frame to frame, so its storage is kept.
    layoutScratch_.clear();
    for (const auto& ref : workers)
        if (Worker* w = ref.get()) layoutScratch_.push_back(w);
    ui->UpdateLayout(layoutScratch_);
}

// ---- the special builders ---------------------------------------------------------------------

void WorkerManager::CreateSpecialBuilders() {
    // Made here, not on the train: nothing is known of the train yet. Update places them.
    const glm::vec3 here = transform().position();
    if (superWorkerTemplate) {
        if (Worker* w = CreateWorker(superWorkerTemplate, here, "superWorkerTemplate")) {
            // CreateWorker promises only a Worker. A template with the wrong kind on its root is
            // reported and its object removed, which leaves the reference null and the matching
            // Activate call refusing to run.
            superWorker.Reset(dynamic_cast<SuperWorker*>(w));
            if (!superWorker) {
                engine::log::Error("WorkerManager: superWorkerTemplate '{}' has no SuperWorker on its root",
                                   superWorkerTemplate.path);
                world().Destroy(&w->sceneObject());
            }
        }
    }
    if (ufoTemplate) {
        if (Worker* w = CreateWorker(ufoTemplate, here, "ufoTemplate")) {
            ufo.Reset(dynamic_cast<UFO*>(w));
            if (!ufo) {
                engine::log::Error("WorkerManager: ufoTemplate '{}' has no UFO on its root",
                                   ufoTemplate.path);
                world().Destroy(&w->sceneObject());
            }
        }
    }
    // Both stay hidden until a run shows them.
    if (SuperWorker* sw = superWorker.get()) sw->Hide();
    if (UFO* u = ufo.get()) u->Hide();
}

void WorkerManager::PlaceSpecialBuilders() {
    ICrewTrain* t = train();
    // Does its work once per train, so calling it every frame and again at the start of a run
    // costs little. The super worker moves to each new train's point; the UFO is placed the first
    // time only.
    if (!t || placedAt_.get() == t) return;
    placedAt_.Reset(t);
    const glm::vec3 point = t->SuperWorkerPoint().transform().position();
    if (SuperWorker* sw = superWorker.get()) sw->transform().SetPosition(point);
    // Afterwards the UFO starts each run where its last departure left it.
    if (UFO* u = ufo.get(); u && !ufoPlaced_) {
        u->transform().SetPosition(point + glm::vec3(0.0f, kUfoStartHeight, 0.0f));
        ufoPlaced_ = true;
    }
}

// A share of the station's blocks with a lower limit. At a rate of 0.1, a station of 500 blocks
// gives 50, but a minimum of 60 would raise that to 60. Without a station the minimum is the
// result.
float WorkerManager::RunBlockCount(float rate) const {
    const Station* site = station();
    const float blocks = static_cast<float>(site ? site->Count() : 0);
    return std::max(static_cast<float>(minRvBlockSpawnCount), rate * blocks);
}

// A call during a run is ignored. The station is fixed here, so the run keeps to the one it
// started on even if the current station changes.
void WorkerManager::ActivateSuperWorker() {
    if (SuperWorkerWorking) return;
    if (!superWorker) {
        engine::log::Warn("WorkerManager: no super worker to call (superWorkerTemplate)");
        return;
    }
    superWorkerSequence = StartSequence(SuperWorkerRun(engine::Ref<Station>(station())));
}

void WorkerManager::ActivateUfo() {
    if (UfoWorking) return;
    if (!ufo) {
        engine::log::Warn("WorkerManager: no UFO to call (ufoTemplate)");
        return;
    }
    ufoSequence = StartSequence(UfoRun(engine::Ref<Station>(station())));
}

engine::Sequence WorkerManager::SuperWorkerRun(engine::Ref<Station> site) {
    SuperWorkerWorking = true;
    OfferRunStarts(superWorkerRv.get());
    // Update may not have seen a new train yet, so the place is settled before the super worker is
    // shown.
    PlaceSpecialBuilders();
    if (SuperWorker* sw = superWorker.get()) sw->Show();
    Events::CallSuperMan();

    const float n = SuperWorkerBlockCount();
    float i = 0.0f;
    // The share is tested between bursts only, so the run throws whole bursts.
    bool ranOut = false;
    // With a share of 10 and bursts of 4, the count passes 4 and 8 and stops at 12, so 12 blocks
    // are thrown if the station has them.
    while (i < n && !ranOut) {
        for (float j = 0.0f; j < superWorkerChunkCount; j += 1.0f) {
            i += 1.0f;
            if (IRunOffer* rv = superWorkerRv.get()) rv->SetRunProgress(i / n);
            // The station and the super worker are fetched anew for each block, since either may
            // have gone during the wait between bursts.
            Station* s = site.get();
            SuperWorker* sw = superWorker.get();
            BuildUnit* unit = nullptr;
            if (!s || !sw || !s->TryGetUnreadyUnit(unit)) {
                // The break leaves the burst only; the flag ends the run and also skips the pause
                // after it.
                ranOut = true;
                break;
            }
            sw->StartBuild(*unit);
        }
        if (!ranOut) co_await engine::WaitSeconds{superWorkerInterval};
    }

    // Every way out of the loop comes through here, so the offer can be activated again even when
    // the run was cut short.
    if (SuperWorker* sw = superWorker.get()) sw->Hide();
    SuperWorkerWorking = false;
    OfferRunEnds(superWorkerRv.get());
}

engine::Sequence WorkerManager::UfoRun(engine::Ref<Station> site) {
    UfoWorking = true;
    OfferRunStarts(ufoRv.get());
    PlaceSpecialBuilders();
    if (UFO* u = ufo.get()) u->Show();
    Events::CallUfo();

    const float n = UfoBlockCount();
    // One block at a time, unlike the super worker's bursts: the next is taken only after the UFO
    // has finished the last and the interval has passed.
    for (float i = 0.0f; i < n; i += 1.0f) {
        Station* s = site.get();
        UFO* u = ufo.get();
        BuildUnit* unit = nullptr;
        if (!s || !u || !s->TryGetUnreadyUnit(unit)) break;
        u->StartBuild(*unit);
        // Counts the blocks before this one: in a run of 10 it goes from 0 to 0.9, and
        // OfferRunEnds sets the full 1.
        if (IRunOffer* rv = ufoRv.get()) rv->SetRunProgress(i / n);
        // Named: a lambda temporary in a co_await is destroyed twice by g++ 12.
        engine::Ref<UFO> watched(u);
        auto placed = [watched] { return !watched || !watched->Working; };
        co_await engine::WaitUntil{placed};
        co_await engine::WaitSeconds{ufoInterval};
    }

    if (UFO* u = ufo.get()) u->Disappear();
    UfoWorking = false;
    OfferRunEnds(ufoRv.get());
}

// ---- crew -------------------------------------------------------------------------------------

Worker* WorkerManager::CreateWorker(const engine::TemplateRef& tmpl, const glm::vec3& where,
                                    const char* what) {
    // Returns null when there is no template, when the copy fails or when its root has no Worker;
    // in the last case the copy is removed again. The caller decides whether the worker joins
    // `workers`.
    const engine::Template* t = tmpl.get();
    if (!t) {
        // Reported once, because SpawnAsNeeded tries again every frame.
        if (!warnedNoTemplate_)
            engine::log::Error("WorkerManager '{}': no {} to spawn from", sceneObject().name(), what);
        warnedNoTemplate_ = true;
        return nullptr;
    }
    engine::InstantiateOptions options;
    options.parent = &sceneObject();
    engine::SceneObject* object = engine::Instantiate(world(), *t, options);
    if (!object) return nullptr;
    Worker* worker = object->GetComponent<Worker>();
    if (!worker) {
        engine::log::Error("WorkerManager: {} '{}' has no Worker on its root", what, t->path());
        world().Destroy(object);
        return nullptr;
    }
    // Ties the worker to this manager, whose queue and payments its jobs use.
    worker->manager.Reset(this);
    object->transform().SetPosition(where);
    return worker;
}

// Only ever adds workers: when the wanted number falls, the surplus stays. Negative sums count as
// 0, which also keeps the conversion to an unsigned size in range.
void WorkerManager::SpawnAsNeeded() {
    const size_t wanted = static_cast<size_t>(std::max(curTierWorkerCount + prevTierWorkerCount, 0));
    if (workers.size() >= wanted) return;
    ICrewTrain* t = train();
    if (!t) return;  // the crew waits on a train that is not there yet
    while (workers.size() < wanted) {
        Worker* worker =
            CreateWorker(workerTemplate, t->WorkerHome().transform().position(), "workerTemplate");
        // The list did not grow, so going round again would never end; the next Update tries
        // afresh.
        if (!worker) return;
        // Set directly, so the random factor that SetSpeed applies is not added here.
        worker->speed = speed_;
        // The preview form gives the tier's look without playing a promotion effect for a worker
        // nobody has seen yet.
        worker->SetRankTierForPreview(currentTier);
        worker->sceneObject().SetActive(false);  // on the train
        workers.emplace_back(worker);
        if (IWorkerProgressUi* ui = progressUiManager.get()) ui->InitWorker(*worker);
    }
}

// The value is kept as well, for workers spawned later.
void WorkerManager::SetSpeed(float value) {
    speed_ = value;
    for (const auto& ref : workers)
        if (Worker* w = ref.get()) w->SetSpeed(value);
}

// The list order decides who has which tier. With 3 current and 2 previous workers at tier 4,
// workers 0 to 2 get tier 4 and workers 3 and 4 get tier 3. Those beyond the two counts keep the
// tier they have.
void WorkerManager::UpdateTier() {
    SpawnAsNeeded();
    const size_t current = static_cast<size_t>(std::max(curTierWorkerCount, 0));
    const size_t previous = static_cast<size_t>(std::max(prevTierWorkerCount, 0));
    for (size_t i = 0; i < workers.size() && i < current + previous; ++i)
        if (Worker* w = workers[i].get()) w->SetRankTier(i < current ? currentTier : currentTier - 1);
    if (Worker* preview = previewWorker.get()) preview->SetRankTier(currentTier);
}

void WorkerManager::ApplyCrewUpgrades() {
    const SaveState& save = SaveState::Instance();
    currentTier = save.upgrades.Get(UpgradeKind::WorkerTier);
    const float count = UpgradeManager::GetValue(InGameUpgradeKind::WorkerCount,
                                                 save.inGameUpgrades.Get(InGameUpgradeKind::WorkerCount));
    // The finite check comes before the conversion, since turning NaN or an oversized float into
    // an integer is undefined in C++. Fractions are cut off: 7.9 gives 7 workers.
    curTierWorkerCount = std::isfinite(count) ? static_cast<int32_t>(std::clamp(count, 0.0f, 10000.0f)) : 0;
    // After this the whole counted crew is on the current tier; nobody is left one tier behind.
    prevTierWorkerCount = 0;
    UpdateTier();
}

// Refused while blocks are being placed. The queue holds plain pointers, so each worker's entry is
// erased before the worker is destroyed.
void WorkerManager::RemoveAllWorkers() {
    if (Building) {
        engine::log::Error("RemoveAllWorkers should not be called during building");
        return;
    }
    while (!workers.empty()) {
        if (Worker* w = workers.front().get()) {
            std::erase(packageQueue, static_cast<IWorker*>(w));
            world().Destroy(&w->sceneObject());
        }
        workers.erase(workers.begin());
    }
}

// Drops destroyed workers before drawing, so the pick is a live one. Returns null for an empty
// crew.
Worker* WorkerManager::GetRandomWorker() {
    std::erase_if(workers, [](const engine::Ref<Worker>& w) { return !w; });
    if (workers.empty()) return nullptr;
    return workers[static_cast<size_t>(world().random().Range(0, static_cast<int>(workers.size())))].get();
}

// Takes the first in list order, so earlier workers are given work first. Only `Working` is
// tested: a worker hidden on the train counts as idle, which is how the crew is called out at the
// start of a build.
Worker* WorkerManager::FirstIdleWorker() const {
    for (const auto& ref : workers)
        if (Worker* w = ref.get(); w && !w->Working) return w;
    return nullptr;
}

// A dog with some blocks already loaded is idle too between two loads, and that is how it comes to
// collect several.
WorkerDog* WorkerManager::FirstIdleDog() const {
    const SupporterManager* crew = supporters.get();
    if (!crew) return nullptr;
    for (const auto& ref : crew->dogs)
        if (WorkerDog* dog = ref.get(); dog && !dog->Working) return dog;
    return nullptr;
}

// ---- the deposit queue --------------------------------------------------------------------------

void WorkerManager::AddWorkerWaitForPackage(IWorker& worker) {
    // Each entry uses up one package, so a builder joins once per package it needs.
    packageQueue.push_back(&worker);
}

// Does nothing for a builder that is not waiting, so it can be called on any shutdown path.
void WorkerManager::LeavePackageQueue(const IWorker& worker) {
    std::erase(packageQueue, &worker);
}

bool WorkerManager::IsWorkerWaitForPackage(const IWorker& worker) const {
    return std::find(packageQueue.begin(), packageQueue.end(), &worker) != packageQueue.end();
}

// ---- payments ---------------------------------------------------------------------------------

void WorkerManager::RefreshProgress(const Station& site) const {
    CrewLinks::Hud().SetBuildProgress(site.DoneCount(), site.Count());
    RecordProgress(site);
}

// Stores how many blocks are done, the number from which an interrupted build is resumed.
void WorkerManager::RecordProgress(const Station& site) const {
    // A finished station whose build is over is no longer the record's: after the claim the
    // record is on the next level, and a late tap or a piece of scenery cleared while the crew
    // boards must not write the old count into it (a restart during the ride would resume the
    // next station that far built).
    if (!Building && site.IsDone()) return;
    SaveState::Instance().buildingBlockCount = site.DoneCount();
}

// The worker is not used, so callers without one, such as a leaving dog, may pass null. The amount
// is worked out at the moment of payment, with separate rates for scenery and blocks.
void WorkerManager::WorkerBuilt(Worker*, engine::Transform& target, bool isDeco) {
    const BlockIncomeInputs in = BlockIncome::Current();
    const int32_t amount = isDeco ? BlockIncome::Cleaned(in) : BlockIncome::Built(in);
    CrewLinks::Hud().SpawnMoney(target.position(), amount);
    if (const Station* site = station()) RefreshProgress(*site);
}

void WorkerManager::Skip(int32_t count, bool spawnEffect, bool spawnCoin, bool addIncome) {
    Station* site = station();
    if (!site) {
        engine::log::Warn("WorkerManager: Skip({}) without a current station", count);
        return;
    }
    CompleteNext(*site, count, spawnEffect, spawnCoin, addIncome);
    RefreshProgress(*site);
}

// Restores blocks that were finished in an earlier session: no effect, no coins and no income, as
// they were paid for then.
void WorkerManager::CompleteResumed(int32_t count) {
    Station* site = station();
    if (!site) {
        engine::log::Warn("WorkerManager: CompleteResumed({}) without a current station", count);
        return;
    }
    CompleteNext(*site, count, false, false, false);
    CrewLinks::Hud().ShowBuildProgress(site->DoneCount(), site->Count());
    RecordProgress(*site);
}

void WorkerManager::CompleteNext(Station& site, int32_t count, bool spawnEffect, bool spawnCoin,
                                 bool addIncome) {
    if (count <= 0) return;
    // Worked out once, so all blocks of one call pay the same.
    const int32_t amount = BlockIncome::Skipped(BlockIncome::Current());
    for (int32_t i = 0; i < count; ++i) {
        BuildUnit* unit = nullptr;
        if (!site.TryGetUnreadyUnit(unit)) continue;  // nothing left: this turn does nothing
        // The three calls take a block through the stages a builder would, in the same order, but
        // within one frame.
        unit->ReadyBuild();
        const glm::vec3 where = unit->transform().position();
        site.StartBuildingUnit(*unit);
        site.DoneBuildingUnit(*unit);
        if (spawnEffect) SpawnBuildEffect(where);
        // Coins take precedence: with both flags set the amount goes through SpawnMoney alone and
        // is not added a second time.
        if (spawnCoin)
            CrewLinks::Hud().SpawnMoney(where, amount);
        else if (addIncome)
            Manager::MoneyIncome(amount);
    }
}

// ---- scenery ----------------------------------------------------------------------------------

void WorkerManager::GetDecosToClean(std::vector<ISceneryPiece*>& out) const {
    // Cleared before any early return, so the caller never sees an older result.
    out.clear();
    const Station* site = station();
    ISceneryList* road = scenery.get();
    if (!site || !road) return;
    // Collider boxes follow their transforms directly here; there is no separate physics state
    // to bring up to date first.
    const engine::BoxCollider* box = site->sceneObject().GetComponent<engine::BoxCollider>();
    if (!box) {
        engine::log::Warn("Station '{}' has no box collider over its site; no scenery is cleared",
                          site->sceneObject().name());
        return;
    }
    engine::Bounds area = box->bounds();
    // Centres the box on ground level while keeping its height, so a collider authored above the
    // ground still takes in pieces standing at y = 0. A piece counts by its position, not by its
    // extent.
    area.center.y = 0.0f;
    sceneryScratch_.clear();
    road->Pieces(sceneryScratch_);
    for (ISceneryPiece* piece : sceneryScratch_)
        if (piece && area.Contains(piece->PieceComponent().transform().position())) out.push_back(piece);
}

void WorkerManager::SkipCleans() {
    std::vector<ISceneryPiece*> pieces;
    GetDecosToClean(pieces);
    for (ISceneryPiece* piece : pieces) piece->Die();
}

// ---- taps and boosts --------------------------------------------------------------------------

void WorkerManager::SpawnSingleUseWorker(int32_t count) {
    Station* site = station();
    ICrewTrain* t = train();
    if (!site || !t || !singleUseWorkerTemplate) {
        engine::log::Warn("WorkerManager: no {} for a single-use worker", !site ? "station"
                                                                          : !t  ? "train"
                                                                                : "singleUseWorkerTemplate");
        return;
    }
    // These workers are not put into `workers`, so they do not count towards the crew size and the
    // build loop gives them no second job. The block is taken before the worker is made, so no
    // worker appears without something to build.
    for (int32_t i = 0; i < count; ++i) {
        BuildUnit* unit = nullptr;
        if (!site->TryGetUnreadyUnit(unit)) continue;
        Worker* worker = CreateWorker(singleUseWorkerTemplate, t->Deposit().transform().position(),
                                      "singleUseWorkerTemplate");
        if (!worker) {
            // The block is taken and nobody can carry it (the template was reported): complete it
            // where it stands, so the station can still be finished.
            unit->ReadyBuild();
            site->StartBuildingUnit(*unit);
            site->DoneBuildingUnit(*unit);
            RefreshProgress(*site);
            continue;
        }
        worker->StartBuild(*unit);
    }
}

void WorkerManager::LocalBoostArea(const glm::vec3& point, float distance, float duration) {
    // Limits how many workers one call may boost. They are taken in list order, not by distance:
    // with a budget of 2 and three working in range, the first two in the list get it.
    int32_t budget = UpgradeManager::GetMaxForemanBuffCount();
    for (const auto& ref : workers) {
        Worker* w = ref.get();
        if (!w || !w->Working) continue;
        glm::vec3 p = w->transform().position();
        // Height is levelled out, so the reach is measured on the ground plane.
        p.y = point.y;
        const glm::vec3 d = p - point;
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > distance) continue;
        if (budget <= 0) break;
        w->LocalBoost(duration);
        --budget;
    }
}

// Reaches all working crew members whatever their distance, without the budget of LocalBoostArea.
void WorkerManager::BoostArea(float duration) {
    for (const auto& ref : workers)
        if (Worker* w = ref.get(); w && w->Working) w->LocalBoost(duration);
}

// ---- the build --------------------------------------------------------------------------------

void WorkerManager::StartBuild() {
    // The sequence goes on through boarding, so a new build cannot start until the previous crew
    // is aboard, even though `Building` is false by then.
    if (buildSequence.IsRunning()) {
        engine::log::Warn("WorkerManager: StartBuild while a build is running; ignored");
        return;
    }
    Station* site = station();
    if (!site) {
        engine::log::Error("WorkerManager: StartBuild without a current station");
        return;
    }
    buildSequence = StartSequence(BuildLoop(engine::Ref<Station>(site)));
}

engine::Sequence WorkerManager::BuildLoop(engine::Ref<Station> site) {
    Building = true;
    const double begin = world().time().time;
    startTime = begin;
    breakCondition = false;
    // Held far in the future while the site is cleared; it is set to the present once the last
    // piece has been given out.
    lastBreakConditionTime = begin + 100000.0;
    // Blocks done before the build opens (a resumed build's) were paid for when they were built.
    if (Station* s = site.get()) {
        CrewLinks::Hud().ShowBuildProgress(s->DoneCount(), s->Count());
        RecordProgress(*s);
    }

    // Clearing: every piece of scenery on the site gets the next idle worker.
    std::vector<ISceneryPiece*> found;
    GetDecosToClean(found);
    // Clearing may take many frames and the list holds plain pointers. These references tell
    // whether a piece still exists before its pointer is used.
    std::vector<engine::Ref<engine::Component>> pieceLives;
    pieceLives.reserve(found.size());
    for (ISceneryPiece* piece : found) pieceLives.emplace_back(&piece->PieceComponent());
    for (size_t i = 0; i < found.size(); ++i) {
        for (;;) {
            if (!pieceLives[i]) break;  // gone meanwhile: nothing to clean
            // StartClean marks the worker busy at once, so the next piece goes to someone else in
            // the same frame. The loop waits for the pieces to be given out, not for them to be
            // gone, so placing can begin while cleaners are still working.
            if (Worker* w = FirstIdleWorker()) {
                w->StartClean(*found[i]);
                break;
            }
            co_await engine::NextFrame{};
        }
    }
    lastBreakConditionTime = world().time().time;
    breakCondition = false;
    if (IBuildCycle* cycle = CrewLinks::Cycle()) cycle->BuildStarted();

    // Placing, once per frame.
    for (;;) {
        // Fetched again every frame, because the station may be destroyed between two of them.
        Station* s = site.get();
        if (!s) {
            engine::log::Error("WorkerManager: the station went away during its build");
            Building = false;
            co_return;
        }
        if (s->IsDone()) break;

        if (SupporterManager* crew = supporters.get()) {
            // Out of blocks to hand out: every idle dog with blocks on its tray goes to unload.
            if (!s->HasUnreadyUnit())
                for (const auto& ref : crew->dogs)
                    if (WorkerDog* dog = ref.get(); dog && !dog->Working && dog->Holding() > 0)
                        dog->InvokeUnload();
            // Every unloading dog hands its next block to the next idle worker.
            for (;;) {
                // Comes before new blocks are given out, so idle workers empty the dogs first and
                // dogs get back to fetching sooner. Each pass moves one block out of some dog's
                // `unready`, so the loop ends when no dog has one left or no worker is idle.
                WorkerDog* dog = nullptr;
                for (const auto& ref : crew->dogs)
                    if (WorkerDog* candidate = ref.get(); candidate && candidate->Unloadable()) {
                        dog = candidate;
                        break;
                    }
                Worker* worker = dog ? FirstIdleWorker() : nullptr;
                BuildUnit* unit = nullptr;
                if (!worker || !dog->UnloadTo(*worker, unit) || !unit) break;
                worker->StartBuildFromWorkerDog(*dog, *unit);
            }
        }

        while (s->HasUnreadyUnit()) {
            // Workers come before dogs, so a dog fetches when no worker is free. The builder is
            // found before the block is taken; otherwise a block could leave the station's list
            // with nobody to carry it.
            IWorker* builder = FirstIdleWorker();
            if (!builder) builder = FirstIdleDog();
            BuildUnit* unit = nullptr;
            if (!builder || !s->TryGetUnreadyUnit(unit)) break;
            builder->StartBuild(*unit);
        }
        co_await engine::NextFrame{};
    }

    // Cleared before the callback. From here on RecordProgress leaves the save alone for this
    // finished station.
    Building = false;
    if (IBuildCycle* cycle = CrewLinks::Cycle()) cycle->BuildDoneCallback();

    // Boarding: workers still at work finish their job first.
    for (;;) {
        bool anyOut = false;
        for (const auto& ref : workers) {
            Worker* w = ref.get();
            if (!w || w->Boarded()) continue;
            anyOut = true;
            // The `boarding` test keeps a worker already on its way from being started again each
            // frame. A worker still at work is picked up on a later pass, once its job has ended.
            if (!w->Working && !w->boarding) w->StartBoarding(/*hideOnArrival=*/true);
        }
        if (SupporterManager* crew = supporters.get()) crew->TryBoardUntilAllOnBoard(anyOut);
        if (!anyOut) break;
        co_await engine::NextFrame{};
    }

    // Reached only when the whole crew is aboard, so the confetti and the final callback follow
    // the last boarding.
    SpawnConfetti();
    const SaveState& save = SaveState::Instance();
    engine::log::Info("Level {} Tier {} Station {} Build elapsed: {}s", save.level,
                      save.upgrades.Get(UpgradeKind::WorkerTier), StationIndexNow(),
                      FormatN1(world().time().time - startTime));
    if (IBuildCycle* cycle = CrewLinks::Cycle()) cycle->BuildFinishedCallback();
}

void WorkerManager::SpawnBuildEffect(const glm::vec3& where) {
    // A block finishes every few frames: one kept effect throws every puff, where a copy each
    // would be made, ticked and removed again for a second of smoke.
    if (Visual::EffectBurst* puffs = buildPuffs_.get()) {
        // Used from the second block on, once a suitable effect has been kept. If that effect is
        // destroyed the reference becomes null and the next block makes another.
        puffs->BurstAt(where);
        return;
    }
    const engine::Template* effect = buildEffect.get();
    if (!effect) return;
    engine::InstantiateOptions options;
    options.parent = &sceneObject();
    engine::SceneObject* e = engine::Instantiate(world(), *effect, options);
    if (!e) return;
    auto* burst = e->GetComponent<Visual::EffectBurst>();
    // Only an effect that does not burst by itself on starting can be kept and fired on demand.
    // With any other, each block gets a new copy.
    if (burst && !burst->burstOnStart) {
        buildPuffs_.Reset(burst);
        burst->BurstAt(where);
    } else {
        e->transform().SetPosition(where);  // a one-shot effect, bursting where it is
    }
}

void WorkerManager::SpawnConfetti() {
    const Station* site = station();
    engine::SceneObject* root = site ? site->confettiPivotRoot.get() : nullptr;
    if (!root) return;
    const engine::Template* effect = confettiEffect.get();
    for (size_t i = 0; i < root->childCount(); ++i) {
        engine::SceneObject* point = root->child(i);
        // The scale goes on the pivot, and the effect made as its child takes its size from it.
        // The pivots are scaled even when no effect is authored.
        point->transform().SetLocalScale(glm::vec3(confettiSize));
        if (!effect) continue;
        engine::InstantiateOptions options;
        options.parent = point;
        if (engine::SceneObject* e = engine::Instantiate(world(), *effect, options))
            e->transform().SetLocalPosition(glm::vec3(0.0f));
    }
}

}  // namespace Tollerby::Systems
