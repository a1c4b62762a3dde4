#pragma once
// Stand-ins for the parts the crew meets through seams: scenery on the road and worker dogs.

#include <vector>

#include "building/build_unit.hpp"
#include "building/crew_interfaces.hpp"
#include "building/worker.hpp"
#include "platform/core/component.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems::crew_test {

// A piece of scenery: removed from the road when it dies.
class TestDeco : public engine::Component, public ISceneryPiece {
public:
    bool died = false;
    engine::Component& PieceComponent() override { return *this; }
    void Die() override {
        died = true;
        world().Destroy(&sceneObject());
    }
};

class TestRoad final : public ISceneryList {
public:
    std::vector<engine::Ref<TestDeco>> pieces;
    void Pieces(std::vector<ISceneryPiece*>& out) override {
        for (auto& p : pieces)
            if (TestDeco* d = p.get(); d && !d->died) out.push_back(d);
    }
};

// A dog that records the blocks it is given; it holds them and stays busy.
class TestDog : public engine::Component, public IWorkerDog {
public:
    std::vector<BuildUnit*> given;
    bool working = false;
    engine::Component& DogComponent() override { return *this; }
    void StartBuild(BuildUnit& unit) override {
        given.push_back(&unit);
        working = true;
    }
    bool IsWorking() const override { return working; }
    int Holding() const override { return static_cast<int>(given.size()); }
    bool Unloadable() const override { return false; }
    void InvokeUnload() override {}
    bool UnloadTo(Worker&, BuildUnit*& unit) override {
        unit = nullptr;
        return false;
    }
    void Unloaded(Worker&) override {}
};

class TestSupporters final : public ISupporterCrew {
public:
    std::vector<IWorkerDog*> dogs;
    int boardCalls = 0;
    size_t DogCount() const override { return dogs.size(); }
    IWorkerDog* DogAt(size_t i) override { return dogs[i]; }
    void TryBoardUntilAllOnBoard(bool&) override { ++boardCalls; }
};

}  // namespace Tollerby::Systems::crew_test
