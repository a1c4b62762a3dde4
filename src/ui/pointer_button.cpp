/*
 * Polls the mouse each frame, remembers where a press began and fires onClick if the release still
 * counts as a tap.
 */
#include "ui/pointer_button.hpp"

#include <glm/geometric.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Ui {

bool PointerButton::InsidePressCorners(glm::vec2 p) const {
    // Corners: lower-left, upper-left, upper-right, lower-right.
    return p.x >= corners_[0].x && p.x <= corners_[2].x && p.y >= corners_[0].y && p.y <= corners_[2].y;
}

void PointerButton::Update() {
    const engine::InputState& input = world().input();
    const glm::vec2 pointer = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        downPos = pointer;
        if (auto* rect = sceneObject().GetComponent<engine::ui::RectTransform>()) {
            // The corners are stored at the press, so a rectangle that moves before the release is
            // still judged by its old place.
            corners_ = rect->GetWorldCorners();
            down = InsidePressCorners(pointer);
        }
    }
    // Not an else branch: a press and release in one frame also count.
    if (input.GetMouseButtonUp(0) && down) {
        down = false;
        if (glm::distance(pointer, downPos) > MaxTapMovement || !InsidePressCorners(pointer)) return;
        onClick.Invoke();
    }
}

}  // namespace Tollerby::Ui
