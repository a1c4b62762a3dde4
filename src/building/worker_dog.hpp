#pragma once
// The worker dog: a builder that fetches several blocks from the deposit in one trip and hands
// them to workers near the site.
//
// The build loop gives it blocks like a worker (StartBuild). For each block it walks to the
// deposit if it is not there already, queues for one package and loads the block onto its back.
// With its tray full (or the station out of blocks to hand out) it loads one more and goes to
// unload: it stands between the deposit and the blocks it holds, and every worker the build
// loop sends to it (UnloadTo) takes the next block and builds it. It is free again once the last
// block it held has been picked up. So a dog carries up to capacity + 1 blocks per trip.
//
// Capacity and craft time follow the dog upgrade level u: capacity = round-half-even(0.6 u) + 2,
// craft time = 0.5 - 0.25 u seconds (a wait of 0 or less ends on its first frame). Dogs get no
// local speed boosts: the boosts visit workers only.
//
// Starting a job sets `Working` at once, inside the call, so the build loop never gives a dog two
// jobs in one frame. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "building/crew_interfaces.hpp"
#include "building/supporter.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"

namespace Tollerby::Systems {

class BuildUnit;
class Worker;

class WorkerDog : public Supporter, public IWorkerDog {
public:
    enum class State : int32_t { Loading = 0, Unloading = 1, Boarding = 2, Boarded = 3 };
    // Closer than this to the deposit stand (at the dog's own height) counts as there.
    static constexpr float kAtDeposit = 1.2f;

    // ---- run-time ----------------------------------------------------------------------------
    // Busy loading or unloading.
    bool Working = false;

    // ---- authored ----------------------------------------------------------------------------
    // Its boolean parameter "walk" is on while the dog walks.
    engine::Ref<engine::anim::Animator> anim;
    // The packages shown on the dog's tray: package i shows while i < Holding.
    std::vector<engine::Ref<engine::SceneObject>> packages;

    // ---- run-time ----------------------------------------------------------------------------
    State state = State::Boarded;
    // Loaded and not yet handed over, first in first out.
    std::vector<engine::Ref<BuildUnit>> unready;
    // Handed over to the worker at the same index of `registered`, not picked up yet.
    std::vector<engine::Ref<BuildUnit>> ready;
    std::vector<Worker*> registered;

    // ---- derived -----------------------------------------------------------------------------
    int Holding() const override { return static_cast<int>(unready.size() + ready.size()); }
    bool HasUnready() const { return !unready.empty(); }
    bool Unloadable() const override { return state == State::Unloading && !unready.empty(); }
    bool CanBuild() const { return !Working; }
    bool CanClean() const { return false; }
    bool CanBoard() const override { return !Working && !Boarded() && state != State::Boarding; }
    // From the dog upgrade level.
    int32_t capacity() const;
    float craftTime() const;
    static int32_t CapacityAt(int32_t level);
    static float CraftTimeAt(int32_t level);

    // ---- the build loop's side (IWorkerDog) --------------------------------------------------------
    engine::Component& DogComponent() override { return *this; }
    bool IsWorking() const override { return Working; }
    // Loads `unit`; unloads right after when the tray is full or the station has no block left
    // to hand out.
    void StartBuild(BuildUnit& unit) override;
    void InvokeUnload() override;
    // `worker` is registered for the front block of `unready`, which moves to `ready`.
    bool UnloadTo(Worker& worker, BuildUnit*& unit) override;
    // `worker` has taken its block: the hand-over is forgotten.
    void Unloaded(Worker& worker) override;

    // ---- boarding ----------------------------------------------------------------------------
    void BoardTrain() override;
    void UnBoardTrain() override;
    void BoardImmediate() override;
    // Blocks still loaded are built where they stand, so the station can still be finished.
    void Destroy() override;
    float PlayMoveSound() override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Sequence LoadStep(engine::Ref<BuildUnit> unit);
    engine::Sequence UnloadStep();
    engine::Sequence LoadThenUnload(engine::Ref<BuildUnit> unit);
    engine::Sequence Boarding();
    void StartJob(engine::Sequence job);
    void SetWalk(bool walking);
    // The blocks still loaded, completed at once (the dog is leaving without them).
    void BuildLoadedAtOnce();

    engine::SequenceHandle jobSequence;
    bool walking_ = false;
    // The animator parameter's name, kept so setting it allocates nothing.
    std::string walkParameter_ = "walk";
};

}  // namespace Tollerby::Systems
