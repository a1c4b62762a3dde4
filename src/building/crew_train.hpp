#pragma once
// What the crew needs of the train it works from: the points where workers board, fetch stock
// and unload, the deposit's place and the super worker's stand. The journey's Train implements
// it; the crew never sees the train's motion or its clips.

#include <glm/vec3.hpp>

#include "platform/core/component.hpp"

namespace engine {
class SceneObject;
}

namespace Tollerby::Systems {

class ICrewTrain : public engine::Component {
public:
    // Where builders and supporters get on and off.
    virtual engine::SceneObject& WorkerHome() const = 0;
    // Where a builder stands to take a block.
    virtual engine::SceneObject& DepositStand() const = 0;
    // Where packages pile up and tap workers appear.
    virtual engine::SceneObject& Deposit() const = 0;
    // Where the super worker stands while it throws blocks.
    virtual engine::SceneObject& SuperWorkerPoint() const = 0;
    // The world point the HUD's package indicator follows.
    virtual glm::vec3 PackageIndicatorPoint() const = 0;
    // A random approach point on the side of the train where `pos` lies.
    virtual glm::vec3 GetWaypointPositionFrom(const glm::vec3& pos) = 0;
};

}  // namespace Tollerby::Systems
