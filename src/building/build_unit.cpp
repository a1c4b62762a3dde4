/*
 * Shows or hides a block and hands it to a carrier by reparenting its scene object.
 */
#include "building/build_unit.hpp"

#include "platform/core/scene_object.hpp"

namespace Tollerby::Systems {

void BuildUnit::SetVisible(bool isVisible) {
    sceneObject().SetActive(isVisible);
}

void BuildUnit::ReadyBuildToWorker(engine::Transform& buildPivot) {
    engine::SceneObject& self = sceneObject();
    self.SetParent(&buildPivot.sceneObject(), /*worldPositionStays=*/false);
    // Set after reparenting, because local values are relative to the new parent; the scale is
    // left alone.
    self.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    self.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace Tollerby::Systems
