#pragma once
// The builder interface, the worker dog as the workers see it, and the seams through which the
// crew meets the parts of the game that join it later: the roadside scenery that may stand on a
// site, the progress display over the units, and the reward offers that call the super worker
// and the UFO.
//
// Each seam is implemented by a component of that part. Until one is plugged in, the worker
// manager behaves as if there were nothing of that kind: no scenery on the site, no progress bars.

#include <cstddef>
#include <span>
#include <vector>

namespace engine {
class Component;
}

namespace Tollerby::Systems {

class BuildUnit;
class WalkingObject;
class Worker;

// A builder the build loop can give a block: crew workers and worker dogs.
class IWorker {
public:
    virtual ~IWorker() = default;
    virtual void StartBuild(BuildUnit& unit) = 0;
};

// A worker dog as the workers see it when they come for a block (WorkerDog implements it).
class IWorkerDog : public IWorker {
public:
    // The dog's component: its position, and whether it still exists.
    virtual engine::Component& DogComponent() = 0;
    virtual bool IsWorking() const = 0;
    // Blocks loaded and not yet picked up.
    virtual int Holding() const = 0;
    // Waiting at its unload point with blocks left to hand over.
    virtual bool Unloadable() const = 0;
    virtual void InvokeUnload() = 0;
    // Hands the next loaded block to `worker`; false (and no block) when it has none.
    virtual bool UnloadTo(Worker& worker, BuildUnit*& unit) = 0;
    // `worker` has picked up the block handed to it.
    virtual void Unloaded(Worker& worker) = 0;
};

// A piece of roadside scenery a worker can clean off the site.
class ISceneryPiece {
public:
    virtual ~ISceneryPiece() = default;
    // The piece's component: its position, and whether it still exists.
    virtual engine::Component& PieceComponent() = 0;
    // Removes the piece from the road (back to its pool).
    virtual void Die() = 0;
};

// The scenery now on the road, in list order.
class ISceneryList {
public:
    virtual ~ISceneryList() = default;
    virtual void Pieces(std::vector<ISceneryPiece*>& out) = 0;
};

// The progress bars and broken signs over the units (crew workers, worker dogs, megaphone men).
class IWorkerProgressUi {
public:
    virtual ~IWorkerProgressUi() = default;
    // Gives a newly spawned unit its bar and broken sign; they go when the unit is destroyed.
    virtual void InitWorker(WalkingObject& unit) = 0;
    // Places the markers over the units, in the given order; after every frame's ticks.
    virtual void UpdateLayout(std::span<WalkingObject* const> units) = 0;
};

// A reward offer that calls a special builder (the super worker or the UFO), as that builder's
// run sees it: the run keeps the offer from being scheduled while it works, and shows how far it
// has got (0 ... 1) on the offer's run indicator.
class IRunOffer {
public:
    virtual ~IRunOffer() = default;
    virtual void SetActivatable(bool activatable) = 0;
    virtual void SetRunProgress(float progress) = 0;
};

}  // namespace Tollerby::Systems
