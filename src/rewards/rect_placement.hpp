#pragma once
// Puts a UI rectangle's pivot at a world point through its anchored position, the one place
// the canvas layout keeps (a Transform moved directly goes back at the next layout). HUD
// rectangles are not rotated, so the parent's scale alone turns world units into its own.

#include <glm/vec3.hpp>

namespace engine::ui {
class RectTransform;
}

namespace Tollerby::Rvs {

enum class PlaceAxes { XOnly, XAndY };

void MovePivotTo(engine::ui::RectTransform& rect, const glm::vec3& world, PlaceAxes axes);

}  // namespace Tollerby::Rvs
