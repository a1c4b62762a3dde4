#pragma once
// The points where builders, supporters, the super worker and the packages meet the train, and
// the approach points along its two sides. The train itself (its speed curves, clips and
// sound) builds on this component; the crew needs only these points.

#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby::Systems {

class TrainAnchors : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> superWorkerPoint;
    engine::Ref<engine::SceneObject> packageIndicatorWorldPivot;
    // Where builders and supporters get on and off.
    engine::Ref<engine::SceneObject> workerHome;
    // Where packages pile up and tap workers appear.
    engine::Ref<engine::SceneObject> deposit;
    // Where a builder stands to take a block.
    engine::Ref<engine::SceneObject> depositStand;
    // Ends of the approach segments on the two sides of the train.
    engine::Ref<engine::SceneObject> leftWaypoint0;
    engine::Ref<engine::SceneObject> leftWaypoint1;
    engine::Ref<engine::SceneObject> rightWaypoint0;
    engine::Ref<engine::SceneObject> rightWaypoint1;

    // A random approach point on the side of the train where `pos` lies: the right segment when
    // the deposit stand's z is smaller than pos.z, the left one otherwise, at a uniformly random
    // fraction along it.
    glm::vec3 GetWaypointPositionFrom(const glm::vec3& pos);

    // World position of an anchor; the train's own position when the anchor is not authored.
    glm::vec3 PointOf(const engine::Ref<engine::SceneObject>& anchor) const;
    // The anchor's object, or the train's own when it is not authored.
    engine::SceneObject& ObjectOf(const engine::Ref<engine::SceneObject>& anchor) const;

protected:
    void Awake() override;
};

}  // namespace Tollerby::Systems
