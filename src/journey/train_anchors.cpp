/*
 * Resolves a train's authored anchors into world positions. ObjectOf supplies the train's own
 * object for an empty anchor, PointOf reads a position through it, and GetWaypointPositionFrom
 * builds on PointOf, so a partly authored train still yields a point.
 */
#include "journey/train_anchors.hpp"

#include <glm/common.hpp>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

void TrainAnchors::Awake() {
    // The super worker point and the package pivot are not in this list, so they can be empty
    // without a message.
    const struct {
        const char* name;
        const engine::Ref<engine::SceneObject>* anchor;
    } required[] = {{"workerHome", &workerHome},        {"deposit", &deposit},
                    {"depositStand", &depositStand},    {"leftWaypoint0", &leftWaypoint0},
                    {"leftWaypoint1", &leftWaypoint1},  {"rightWaypoint0", &rightWaypoint0},
                    {"rightWaypoint1", &rightWaypoint1}};
    for (const auto& r : required)
        if (!*r.anchor)
            engine::log::Error("Train '{}': no {} authored; the train's own position stands in",
                               sceneObject().name(), r.name);
}

glm::vec3 TrainAnchors::PointOf(const engine::Ref<engine::SceneObject>& anchor) const {
    return ObjectOf(anchor).transform().position();
}

engine::SceneObject& TrainAnchors::ObjectOf(const engine::Ref<engine::SceneObject>& anchor) const {
    engine::SceneObject* o = anchor.get();
    return o ? *o : sceneObject();
}

glm::vec3 TrainAnchors::GetWaypointPositionFrom(const glm::vec3& pos) {
    const bool right = PointOf(depositStand).z < pos.z;
    const glm::vec3 a = PointOf(right ? rightWaypoint0 : leftWaypoint0);
    const glm::vec3 b = PointOf(right ? rightWaypoint1 : leftWaypoint1);
    // A draw of 0.25 gives the point a quarter of the way from a to b.
    return glm::mix(a, b, world().random().Value());
}

}  // namespace Tollerby::Systems
