/*
 * Moves a rectangle by the gap between its pivot and the target, converted to the parent's units.
 */
#include "rewards/rect_placement.hpp"

#include <glm/vec2.hpp>

#include "platform/core/transform.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Rvs {

namespace {

// An axis scaled to 0 gets no move instead of a division by zero.
float Per(float delta, float scale) {
    return scale != 0.0f ? delta / scale : 0.0f;
}

}  // namespace

void MovePivotTo(engine::ui::RectTransform& rect, const glm::vec3& world, PlaceAxes axes) {
    const glm::vec3 now = rect.transform().position();
    const engine::ui::RectTransform* parent = rect.parentRectTransform();
    const glm::vec3 scale = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
    // A gap of 30 under a parent scale of 2 moves it 15.
    const glm::vec2 delta(Per(world.x - now.x, scale.x),
                          axes == PlaceAxes::XAndY ? Per(world.y - now.y, scale.y) : 0.0f);
    rect.SetAnchoredPosition(rect.anchoredPosition() + delta);
}

}  // namespace Tollerby::Rvs
