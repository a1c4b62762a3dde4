/*
 * Runs the dog's loading, unloading and boarding as sequences, of which one runs at a time:
 * starting a job stops the one before. A loading step walks to the deposit, waits in the manager's
 * package queue and puts one block into `unready`. An unloading step then stands near the site
 * while the build loop moves blocks through UnloadTo into `ready`, and workers clear them with
 * Unloaded. `ready` and `registered` are parallel lists, so an index must be added to or erased
 * from both together. `Working` tells the build loop when the dog may get its next block.
 */
#include "building/worker_dog.hpp"

#include <algorithm>
#include <cmath>

#include "audio/audio_clip_library.hpp"
#include "building/build_unit.hpp"
#include "building/crew_train.hpp"
#include "building/station.hpp"
#include "building/walk.hpp"
#include "building/worker_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

// ---- values -----------------------------------------------------------------------------------

int32_t WorkerDog::CapacityAt(int32_t level) {
    // 0.6 u rounded to the nearest whole number, halves to even: level 1 gives 1, level 3 gives 2.
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(level) * 0.6)) + 2;
}

// Falls by a quarter second a level: level 1 gives 0.25, level 2 gives 0 and level 3 gives -0.25.
// The result is not clamped here.
float WorkerDog::CraftTimeAt(int32_t level) {
    return 0.5f - 0.25f * static_cast<float>(level);
}

int32_t WorkerDog::capacity() const {
    return CapacityAt(UpgradeLevel(SupporterKind::WorkerDog));
}

float WorkerDog::craftTime() const {
    return CraftTimeAt(UpgradeLevel(SupporterKind::WorkerDog));
}

// ---- lifecycle --------------------------------------------------------------------------------

void WorkerDog::Awake() {
    unready.reserve(8);
    ready.reserve(8);
    registered.reserve(8);
}

// Hiding the dog leads here too, so Boarding and BoardImmediate set their final state before they
// call Hide.
void WorkerDog::OnDisable() {
    // Hiding stops the dog's sequences, switching the component off does not: stop its job
    // either way, so it neither stays counted as busy nor waits at the deposit.
    StopSequence(jobSequence);
    Working = false;
    walking_ = false;
    if (WorkerManager* m = manager.get()) m->LeavePackageQueue(*this);
    UpdateProgressBarAndBrokenSign();  // on the train: no bar
}

// The queue holds plain pointers, so the dog has to be out of it before its memory goes.
void WorkerDog::OnDestroy() {
    if (WorkerManager* m = manager.get()) m->LeavePackageQueue(*this);
    WalkingObject::OnDestroy();
}

void WorkerDog::Update() {
    UpdateProgressBarAndBrokenSign();
    const size_t holding = static_cast<size_t>(Holding());
    // A dog can hold capacity + 1 blocks. Blocks beyond the authored packages are carried without
    // being shown, and SetActive is called only on a change.
    for (size_t i = 0; i < packages.size(); ++i)
        if (engine::SceneObject* p = packages[i].get(); p && p->activeSelf() != (i < holding))
            p->SetActive(i < holding);
}

// The last value is remembered, so the jobs can call this freely and the animator is touched on a
// change only.
void WorkerDog::SetWalk(bool walking) {
    if (walking == walking_) return;
    walking_ = walking;
    if (engine::anim::Animator* a = anim.get()) a->SetBool(walkParameter_, walking);
}

void WorkerDog::StartJob(engine::Sequence job) {
    StopSequence(jobSequence);
    jobSequence = StartSequence(std::move(job));
}

// ---- jobs -------------------------------------------------------------------------------------

void WorkerDog::StartBuild(BuildUnit& unit) {
    // Room is judged before this block is loaded. With a capacity of 2, a dog holding 0 or 1 loads
    // and becomes idle for another block; one holding 2 loads its third and goes on to unload.
    Show();
    Working = true;
    const Station* site = station();
    const bool roomLeft = site && site->HasUnreadyUnit() && Holding() < capacity();
    engine::Ref<BuildUnit> ref(&unit);
    StartJob(roomLeft ? LoadStep(std::move(ref)) : LoadThenUnload(std::move(ref)));
}

void WorkerDog::InvokeUnload() {
    Show();
    Working = true;
    StartJob(UnloadStep());
}

engine::Sequence WorkerDog::LoadThenUnload(engine::Ref<BuildUnit> unit) {
    co_await LoadStep(std::move(unit));
    co_await UnloadStep();
}

engine::Sequence WorkerDog::LoadStep(engine::Ref<BuildUnit> unit) {
    Working = true;
    SetWalk(false);
    state = State::Loading;
    // The distance is measured at the dog's own height and compared squared, so 1.2 becomes 1.44.
    // A dog still at the stand from its last block skips the walk.
    if (ICrewTrain* t = train()) {
        const glm::vec3 p = transform().position();
        glm::vec3 stand = t->DepositStand().transform().position();
        stand.y = p.y;
        const glm::vec3 d = stand - p;
        if (d.x * d.x + d.y * d.y + d.z * d.z >= kAtDeposit * kAtDeposit) {
            SetWalk(true);
            co_await MoveTo(WaypointFrom(p));
            // The train is looked up again because it may have gone during the first leg.
            if (ICrewTrain* again = train()) co_await MoveTo(again->DepositStand().transform().position());
            SetWalk(false);
        }
    }
    // The manager's Update takes the dog off the queue when a package is released for it, and that
    // removal is the signal to go on. At least one frame passes, and a manager that disappears
    // ends the wait.
    if (WorkerManager* m = manager.get()) {
        m->AddWorkerWaitForPackage(*this);
        do {
            co_await engine::NextFrame{};
            m = manager.get();
        } while (m && m->IsWorkerWaitForPackage(*this));
    }
    {
        LocalWait wait(*this, craftTime(), /*reportProgress=*/true);
        while (wait.Advance()) co_await engine::NextFrame{};
    }
    // A block that left the scene during the walk or the waits is dropped, and the dog simply
    // becomes idle without it.
    if (unit) unready.push_back(std::move(unit));
    Working = false;
}

engine::Sequence WorkerDog::UnloadStep() {
    Working = true;
    SetWalk(false);
    state = State::Unloading;
    // Between the deposit and the blocks held, 60 to 80 % of the way towards the blocks.
    glm::vec3 target = transform().position();
    // With the deposit at x = 0 and the blocks averaging x = 10, the dog stands somewhere between
    // x = 6 and x = 8. The random share keeps several dogs from picking the same spot.
    if (Holding() > 0) {
        glm::vec3 sum(0.0f);
        for (const auto& u : unready)
            if (const BuildUnit* b = u.get()) sum += b->transform().position();
        for (const auto& u : ready)
            if (const BuildUnit* b = u.get()) sum += b->transform().position();
        glm::vec3 average = sum / static_cast<float>(Holding());
        average.y = 0.0f;
        const ICrewTrain* t = train();
        const glm::vec3 from = t ? t->DepositStand().transform().position() : transform().position();
        const float fraction = world().random().Range(0.6f, 0.8f);
        target = from + (average - from) * fraction;
    }
    // Runs until nothing is held, looking again each frame once the dog has arrived. Handed-over
    // blocks still count, so the dog stays until their workers have fetched them.
    for (;;) {
        // A block whose worker is gone, or that left the scene, is no longer held.
        for (size_t i = ready.size(); i-- > 0;)
            if (!ready[i]) {
                // Going from the back keeps the remaining indices valid while both lists shrink
                // together.
                ready.erase(ready.begin() + static_cast<std::ptrdiff_t>(i));
                registered.erase(registered.begin() + static_cast<std::ptrdiff_t>(i));
            }
        std::erase_if(unready, [](const engine::Ref<BuildUnit>& u) { return !u; });
        if (Holding() == 0) {
            Working = false;
            SetWalk(false);
            state = State::Unloading;
            co_return;
        }
        if (IsNearEnough(target)) {
            SetWalk(false);
            co_await engine::NextFrame{};
        } else {
            SetWalk(true);
            co_await MoveTo(target);
        }
    }
}

// Blocks that no longer exist are discarded on the way to the first live one. The hand-over moves
// a block between lists, so Holding stays the same until Unloaded. Returns false, with `unit`
// null, when no live block is left.
bool WorkerDog::UnloadTo(Worker& worker, BuildUnit*& unit) {
    unit = nullptr;
    while (!unready.empty() && !unit) {
        engine::Ref<BuildUnit> front = std::move(unready.front());
        unready.erase(unready.begin());
        unit = front.get();
        if (unit) {
            ready.push_back(std::move(front));
            registered.push_back(&worker);
        }
    }
    return unit != nullptr;
}

// A worker that is not registered is ignored.
void WorkerDog::Unloaded(Worker& worker) {
    const auto it = std::find(registered.begin(), registered.end(), &worker);
    if (it == registered.end()) return;
    const auto index = it - registered.begin();
    registered.erase(it);
    ready.erase(ready.begin() + index);
}

// ---- boarding ---------------------------------------------------------------------------------

void WorkerDog::UnBoardTrain() {
    Show();
}

// The state changes before the walk begins, so CanBoard is false at once and boarding is not
// started twice.
void WorkerDog::BoardTrain() {
    state = State::Boarding;
    StartJob(Boarding());
}

engine::Sequence WorkerDog::Boarding() {
    state = State::Boarding;
    SetWalk(true);
    co_await MoveTo(WaypointFrom(transform().position()));
    co_await MoveTo(HomePosition());
    Working = false;
    SetWalk(false);
    state = State::Boarded;
    // Last on purpose: hiding stops the dog's sequences, this one included, so nothing after it
    // could be relied on to run.
    Hide();
}

void WorkerDog::BoardImmediate() {
    Working = false;
    SetWalk(false);
    state = State::Boarded;
    Hide();
}

// Completes only the blocks nobody was sent for; those in `ready` already belong to a worker. Each
// is paid through the manager with no worker named.
void WorkerDog::BuildLoadedAtOnce() {
    WorkerManager* m = manager.get();
    Station* site = station();
    for (auto& ref : unready) {
        BuildUnit* u = ref.get();
        if (!u || !site) continue;
        u->ReadyBuild();
        site->StartBuildingUnit(*u);
        site->DoneBuildingUnit(*u);
        if (m) m->WorkerBuilt(nullptr, u->transform(), /*isDeco=*/false);
    }
    unready.clear();
}

void WorkerDog::Destroy() {
    if (!unready.empty())
        engine::log::Info("WorkerDog '{}': leaves with {} blocks loaded; they are built where they stand",
                          sceneObject().name(), unready.size());
    BuildLoadedAtOnce();
    Supporter::Destroy();
}

float WorkerDog::PlayMoveSound() {
    Common::AudioClipLibrary* sound = Common::AudioClipLibrary::Instance();
    return sound ? sound->PlaySFXDog() : 1.0f;
}

}  // namespace Tollerby::Systems
