/*
 * Each frame reads an image's fill amount and turns a child object about z to match, first looking
 * up whichever of the two references is empty.
 */
#include "ui/radial_mask_rotation_sync.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/ui/image.hpp"

namespace Tollerby::Ui {

void RadialMaskRotationSync::Update() {
    if (!child && sceneObject().childCount() > 0) child.Reset(sceneObject().child(0));
    if (!image) image.Reset(sceneObject().GetComponent<engine::ui::Image>());
    engine::SceneObject* marker = child.get();
    const engine::ui::Image* fill = image.get();
    if (!marker || !fill) return;
    // A fill of 0.25 gives 90 degrees, set outright, so nothing accumulates.
    const float degrees = fill->fillAmount() * 360.0f;
    marker->transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace Tollerby::Ui
