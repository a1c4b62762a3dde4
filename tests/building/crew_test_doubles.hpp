#pragma once
// Stand-ins for the parts the crew meets through seams: scenery on the road.

#include <vector>

#include "building/crew_interfaces.hpp"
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

}  // namespace Tollerby::Systems::crew_test
