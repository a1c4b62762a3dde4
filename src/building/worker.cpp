/*
 * Runs a worker's jobs: fetching and placing a block, clearing a scenery piece, or boarding the
 * train. A job is one sequence in jobSequence, and starting another stops it. Boost and damage
 * timers run beside the job under their own handles and reach it through the local speed factor
 * and Stopped, which the walks read. Hiding the worker stops its sequences, so OnDisable clears
 * the flags of a job cut short and OnEnable takes the timers up again. UpdateOuter then shows the
 * resulting state as effects and markers.
 */
#include "building/worker.hpp"

#include <cmath>

#include "building/build_unit.hpp"
#include "building/crew_links.hpp"
#include "building/crew_train.hpp"
#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "building/worker_tier_manager.hpp"
#include "economy/upgrade_manager.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

// ---- links ------------------------------------------------------------------------------------

WorkerManager* Worker::Manager() const {
    // The worker's own link wins over the game-wide manager. Jobs call this again after each wait
    // instead of keeping the pointer, and they carry on when it is null.
    if (WorkerManager* m = manager.get()) return m;
    return GameWorkers();
}

ICrewTrain* Worker::CrewTrain() const {
    const WorkerManager* m = Manager();
    return m ? m->train() : nullptr;
}

// Without a train this gives the worker's own position, so a walk to it counts as arrived on its
// first pass and ends without moving.
glm::vec3 Worker::WaypointFrom(const glm::vec3& pos) const {
    ICrewTrain* t = CrewTrain();
    return t ? t->GetWaypointPositionFrom(pos) : transform().position();
}

bool Worker::NearToTrain() const {
    const ICrewTrain* t = CrewTrain();
    if (!t) return false;
    const glm::vec3 p = transform().position();
    glm::vec3 home = t->WorkerHome().transform().position();
    // Levelling the heights makes this a horizontal test, like IsNearEnough.
    home.y = p.y;
    const glm::vec3 d = home - p;
    return d.x * d.x + d.y * d.y + d.z * d.z < kNearEnough * kNearEnough;
}

engine::SceneObject& Worker::Pivot() {
    engine::SceneObject* p = buildPivot.get();
    return p ? *p : sceneObject();
}

// ---- lifecycle --------------------------------------------------------------------------------

void Worker::Awake() {
    if (!buildPivot)
        engine::log::Error("Worker '{}': no buildPivot authored; carried blocks sit at the worker's feet",
                           sceneObject().name());
}

// Scales whatever speed is set by then: 2 becomes something between 1.6 and 2.4, so the crew does
// not move in step.
void Worker::Start() {
    // Start runs the first time the worker is active at a frame's start, so a worker spawned
    // hidden gets its own pace when it is first shown.
    speed *= world().random().Range(0.8f, 1.2f);
}

void Worker::OnEnable() {
    const double now = world().time().time;
    // A boost goes on expiring while the worker is hidden, because its end is kept as a game time.
    // One due to end at 110 has 3 seconds left if the worker is shown at 107, and is dropped if it
    // is shown at 112.
    if (localSpeedBoosted && !localBoostSequence.IsRunning()) {
        if (now < localBoostEnd_)
            StartBoostTimer(static_cast<float>(localBoostEnd_ - now));
        else
            localSpeedBoosted = false;
    }
    // Damage, unlike a boost, stands still while the worker is hidden: the countdown lowers it
    // frame by frame and resumes here from what is left.
    if (damage > 0.0f && !breakSequence.IsRunning()) StartDamageCountdown();
}

void Worker::OnDisable() {
    // Hiding stops the worker's sequences; a job cut short this way must not leave the worker
    // counted as busy for ever, nor waiting at the deposit.
    if (jobSequence.IsRunning()) {
        Working = false;
        boarding = false;
    }
    if (WorkerManager* m = Manager()) m->LeavePackageQueue(*this);
}

void Worker::OnDestroy() {
    // The queue must not keep a worker that is being destroyed.
    if (WorkerManager* m = Manager()) m->LeavePackageQueue(*this);
    WalkingObject::OnDestroy();
}

void Worker::Show() {
    if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
}

void Worker::Hide() {
    if (sceneObject().activeSelf()) sceneObject().SetActive(false);
}

void Worker::StartJob(engine::Sequence job) {
    // The old job stops where it is and its remaining lines never run, its closing `Working =
    // false` included. Without this, two jobs would move the same worker.
    StopSequence(jobSequence);
    jobSequence = StartSequence(std::move(job));
}

// ---- jobs -------------------------------------------------------------------------------------

void Worker::StartBuild(BuildUnit& unit) {
    // The worker is shown before the job starts, since its sequences run only while it is active.
    Show();
    WorkerManager* m = Manager();
    // Taken now because the job hands the block to the worker's pivot, after which its transform
    // no longer gives the building place.
    const glm::vec3 place = unit.transform().position();
    Working = true;
    StartJob(BuildJob(engine::Ref<BuildUnit>(&unit), place, engine::Ref<Station>(m ? m->station() : nullptr),
                      nullptr, nullptr));
}

void Worker::StartBuildFromWorkerDog(IWorkerDog& workerDog, BuildUnit& unit) {
    Show();
    WorkerManager* m = Manager();
    const glm::vec3 place = unit.transform().position();
    Working = true;
    // The dog is passed twice: the reference tells whether it still exists, and the plain pointer
    // gives access to its interface. The pointer may be used only after the reference has been
    // checked.
    StartJob(BuildJob(engine::Ref<BuildUnit>(&unit), place, engine::Ref<Station>(m ? m->station() : nullptr),
                      engine::Ref<engine::Component>(&workerDog.DogComponent()), &workerDog));
}

void Worker::StartClean(ISceneryPiece& deco) {
    Show();
    WorkerManager* m = Manager();
    Working = true;
    StartJob(CleanJob(engine::Ref<engine::Component>(&deco.PieceComponent()), &deco,
                      engine::Ref<Station>(m ? m->station() : nullptr)));
}

void Worker::BoardTrain() {
    StartBoarding(/*hideOnArrival=*/true);
}

void Worker::StartBoarding(bool hideOnArrival) {
    WorkerManager* m = Manager();
    boarding = true;
    StartJob(Boarding(hideOnArrival, engine::Ref<Station>(m ? m->station() : nullptr)));
}

// Without a dog the worker walks to the deposit, queues, crafts and carries the block back; with
// one it takes the block from the dog. Both ways then share placing, building and resting. Block,
// station and manager can vanish during any wait, so they are looked up again after it, and a
// missing one skips its step without ending the job.
engine::Sequence Worker::BuildJob(engine::Ref<BuildUnit> unit, glm::vec3 place, engine::Ref<Station> site,
                                  engine::Ref<engine::Component> dogComponent, IWorkerDog* dog) {
    Working = true;
    localSpeedBoosted = false;  // a local boost ends when the next build job starts

    // Where the block goes back once it is carried to its place.
    engine::Ref<engine::SceneObject> home;
    glm::vec3 homePosition = place;
    glm::quat homeRotation(1.0f, 0.0f, 0.0f, 0.0f);
    // Parent and pose have to be recorded before the block is handed over to the pivot.
    if (BuildUnit* u = unit.get()) {
        home.Reset(u->sceneObject().parent());
        homePosition = u->transform().position();
        homeRotation = u->transform().rotation();
        u->ReadyBuildToWorker(Pivot().transform());
    }

    if (!dog) {
        {
            Walk walk(*this, WalkSurface::Of(site.get()),
                      WalkTarget::At(WaypointFrom(transform().position())));
            while (walk.Advance()) co_await engine::NextFrame{};
        }
        if (ICrewTrain* t = CrewTrain()) {
            // Follows the stand live, so the walk still arrives if the stand moves meanwhile.
            Walk walk(*this, WalkSurface::Of(site.get()), WalkTarget::Following(t->DepositStand()));
            while (walk.Advance()) co_await engine::NextFrame{};
        }
        if (WorkerManager* m = Manager()) {
            m->AddWorkerWaitForPackage(*this);
            // Waits at least one frame, then until the manager no longer lists the worker. A
            // manager that has gone also ends the wait, so the job cannot hang here.
            do {
                co_await engine::NextFrame{};
                m = Manager();
            } while (m && m->IsWorkerWaitForPackage(*this));
        }
        {
            LocalWait wait(*this, craftTime, /*reportProgress=*/true);
            while (wait.Advance()) co_await engine::NextFrame{};
        }
        if (BuildUnit* u = unit.get()) u->ReadyBuild();
        {
            Walk walk(*this, WalkSurface::Of(site.get()), WalkTarget::At(WaypointFrom(place)));
            while (walk.Advance()) co_await engine::NextFrame{};
        }
    } else {
        if (dogComponent) {
            Walk walk(*this, WalkSurface::Of(site.get()), WalkTarget::Following(dogComponent->sceneObject()));
            while (walk.Advance()) co_await engine::NextFrame{};
        }
        if (BuildUnit* u = unit.get()) u->ReadyBuild();
        // Checked again after the walk: `dog` would dangle if the dog had been destroyed on the
        // way.
        if (dogComponent) dog->Unloaded(*this);
    }
    {
        Walk walk(*this, WalkSurface::Of(site.get()), WalkTarget::At(place));
        while (walk.Advance()) co_await engine::NextFrame{};
    }

    if (BuildUnit* u = unit.get()) {
        // The parent comes first: this way of attaching does not hold the world pose, so the
        // recorded pose is written afterwards. Writing it also puts the block in its proper place
        // when damage cut the walk short and the worker stands elsewhere.
        u->sceneObject().SetParent(home.get(), /*worldPositionStays=*/false);
        u->transform().SetPosition(homePosition);
        u->transform().SetRotation(homeRotation);
        if (Station* s = site.get()) s->StartBuildingUnit(*u);
    }
    {
        // Damage ends a walk early but does not pause this wait; only the speed factor changes its
        // length.
        LocalWait wait(*this, buildTime, /*reportProgress=*/true);
        while (wait.Advance()) co_await engine::NextFrame{};
    }
    if (BuildUnit* u = unit.get()) {
        if (Station* s = site.get()) s->DoneBuildingUnit(*u);
        // A block the station removes as enclosed goes at the frame's end; it is still here.
        if (WorkerManager* m = Manager()) m->WorkerBuilt(nullptr, u->transform(), /*isDeco=*/false);
    }
    {
        // The rest comes before Working clears, so the worker counts as busy until it is over.
        LocalWait wait(*this, afterRestTime, /*reportProgress=*/false);
        while (wait.Advance()) co_await engine::NextFrame{};
    }
    Working = false;
}

engine::Sequence Worker::CleanJob(engine::Ref<engine::Component> pieceComponent, ISceneryPiece* piece,
                                  engine::Ref<Station> site) {
    Working = true;
    progress = 0.0f;
    // A copy, so the walk still has a goal if the piece disappears on the way. With no piece at
    // all the goal is where the worker stands, and the walks have nowhere to go.
    const glm::vec3 q = pieceComponent ? pieceComponent->transform().position() : transform().position();
    // Only a worker starting at the train goes by way of the waypoint; one already out on the site
    // heads straight for the piece.
    if (NearToTrain()) {
        Walk walk(*this, WalkSurface::Of(site.get()), WalkTarget::At(WaypointFrom(q)));
        while (walk.Advance()) co_await engine::NextFrame{};
    }
    {
        Walk walk(*this, WalkSurface::Of(site.get()), WalkTarget::At(q));
        while (walk.Advance()) co_await engine::NextFrame{};
    }
    {
        LocalWait wait(*this, cleanTime, /*reportProgress=*/true);
        while (wait.Advance()) co_await engine::NextFrame{};
    }
    if (pieceComponent) {
        // Reported before Die, while the piece's transform can still be read.
        if (WorkerManager* m = Manager())
            m->WorkerBuilt(nullptr, pieceComponent->transform(), /*isDeco=*/true);
        piece->Die();
    }
    {
        LocalWait wait(*this, afterRestTime, /*reportProgress=*/false);
        while (wait.Advance()) co_await engine::NextFrame{};
    }
    Working = false;
    Hide();  // back on the train until the next job shows it where it stands
}

engine::Sequence Worker::Boarding(bool hideOnArrival, engine::Ref<Station> site) {
    boarding = true;
    {
        Walk walk(*this, WalkSurface::Of(site.get()), WalkTarget::At(WaypointFrom(transform().position())));
        while (walk.Advance()) co_await engine::NextFrame{};
    }
    if (ICrewTrain* t = CrewTrain()) {
        Walk walk(*this, WalkSurface::Of(site.get()), WalkTarget::Following(t->WorkerHome()));
        while (walk.Advance()) co_await engine::NextFrame{};
    }
    // Also covers a build or clean job that boarding interrupted, which never reached its own
    // reset. Both flags clear before Hide, because hiding stops this sequence.
    Working = false;
    boarding = false;
    if (hideOnArrival) Hide();
}

// ---- settings ---------------------------------------------------------------------------------

void Worker::SetSpeed(float value) {
    // Replaces the pace with a fresh random draw around `value`; the earlier draw is not kept.
    speed = value * world().random().Range(0.8f, 1.2f);
}

void Worker::ApplyTierLook(int32_t raw, bool preview) {
    tier = raw;
    WorkerManager* m = Manager();
    const WorkerTierManager* looks = m ? m->tierManager.get() : nullptr;
    const std::string* mesh = nullptr;
    const std::vector<std::string>* materials = nullptr;
    engine::MeshFilter* filter = mf.get();
    // The two pointers are read only after a successful lookup. A tier without a look keeps the
    // present mesh and materials, but is still stored and still sets the work times below.
    if (looks && looks->GetRankTier(raw, mesh, materials)) {
        if (filter) filter->meshName = *mesh;
        if (engine::MeshRenderer* r = mr.get()) r->materials = *materials;
    } else if (!looks) {
        engine::log::Warn("Worker '{}': no tier looks to show tier {}", sceneObject().name(), raw);
    }
    if (preview) {
        // The body's bounding box, in the mesh's own units, fixes the scale of the whole worker.
        const std::shared_ptr<engine::Mesh>* body = filter ? &filter->sharedMesh() : nullptr;
        // Measured after the mesh name has changed, so the height is that of the new tier's body.
        // A body twice as tall gets half the scale; a zero or endless height would make the scale
        // unusable, so it is left alone.
        const float height = body && *body ? (*body)->bounds().size().y : 0.0f;
        if (height > 0.0f && std::isfinite(height))
            sceneObject().transform().SetLocalScale(glm::vec3(kPreviewHeight / height));
        else
            engine::log::Warn("Worker '{}': tier {} has no body to measure; its scale is kept",
                              sceneObject().name(), raw);
    }
    // A wait already running took its length when it was created, so new times apply from the next
    // wait on.
    UpgradeManager::GetWorkerTimesOfWorkerTier(tier, StationIndexNow(), craftTime, cleanTime, buildTime);
}

void Worker::SetRankTier(int32_t raw) {
    // Has to come before ApplyTierLook, which overwrites `tier`. Going from -1 to 2 plays no
    // effect, 2 to 3 does, and 3 to 3 does not.
    if (tier != -1 && tier != raw) {
        if (const engine::Template* effect = promotionEffectTemplate.get()) {
            engine::InstantiateOptions options;
            options.parent = &sceneObject();
            engine::Instantiate(world(), *effect, options);
        }
    }
    ApplyTierLook(raw, /*preview=*/false);
}

void Worker::SetRankTierForPreview(int32_t raw) {
    ApplyTierLook(raw, /*preview=*/true);
}

void Worker::LocalBoost(float duration) {
    StopSequence(localBoostSequence);
    localSpeedBoosted = true;
    // A new boost replaces the old one and does not add to it: 10 seconds given at 100 and again
    // at 104 end at 114. Stopping the first timer keeps it from ending the second boost early.
    localBoostEnd_ = world().time().time + duration;
    // A hidden worker picks its timer up when it is shown again (OnEnable).
    if (sceneObject().activeInHierarchy()) StartBoostTimer(duration);
}

void Worker::StartBoostTimer(float seconds) {
    localBoostSequence = StartSequence(EndBoostAfter(seconds));
}

engine::Sequence Worker::EndBoostAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    localSpeedBoosted = false;
}

void Worker::Break(float duration) {
    StopSequence(breakSequence);
    damage = duration;
    // A hidden worker keeps the damage, and OnEnable starts the countdown when it is shown.
    if (sceneObject().activeInHierarchy()) StartDamageCountdown();
}

void Worker::StartDamageCountdown() {
    breakSequence = StartSequence(DamageCountdown());
}

engine::Sequence Worker::DamageCountdown() {
    while (damage > 0.0f) {
        co_await engine::NextFrame{};
        // Plain game time, so a speed boost does not shorten the repair.
        damage -= FrameTime();
    }
    // The last step usually overshoots: 0.010 less a frame of 0.016 leaves -0.006, which is
    // brought back to 0.
    damage = 0.0f;
}

void Worker::Fix() {
    // Stopped first, so that no countdown is left running once the damage is cleared.
    StopSequence(breakSequence);
    damage = 0.0f;
    CrewLinks::Hud().SpawnMoney(transform().position(), UpgradeManager::GetEnergyReturnFromFixingWorker());
}

namespace {

// A trail or smoke with nothing to emit and nothing left to fade would still tick every frame,
// for every worker of the crew: it sleeps (disabled) until it has something to show. Woken in
// the frame's ticks, smoke runs from the next frame on; a trail, in this frame's late ticks.
void SleepWhenIdle(engine::Component& effect, bool showing) {
    if (effect.enabled() != showing) effect.SetEnabled(showing);
}

}  // namespace

void Worker::UpdateOuter() {
    // The worker alone drives its effects: with both asleep and neither a boost nor damage to
    // show, there is nothing to look at (most frames of a crew at work).
    const bool boosted = localSpeedBoosted, stopped = Stopped();
    // effectsAwake_ keeps this block running after a boost or damage has ended, until the last
    // trail points and smoke particles have faded and both effects can be put to sleep.
    if (effectsAwake_ || boosted || stopped) {
        bool awake = false;
        if (engine::TrailRenderer* t = trail.get()) {
            t->emitting = boosted;
            const bool showing = t->emitting || !t->points().empty();
            SleepWhenIdle(*t, showing);
            awake = awake || showing;
        }
        if (engine::ParticleSystem* s = smoke.get()) {
            s->emitting = stopped;
            const bool showing = s->emitting || s->particleCount() > 0;
            SleepWhenIdle(*s, showing);
            awake = awake || showing;
        }
        effectsAwake_ = awake;
    }
    // Stays outside the test above: progress changes during ordinary work, when both effects are
    // asleep.
    UpdateProgressBarAndBrokenSign();
}

}  // namespace Tollerby::Systems
