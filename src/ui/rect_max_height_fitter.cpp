/*
 * Measures the screen corners of a child against its own late in the frame and scales the child
 * down by what sticks out.
 */
#include "ui/rect_max_height_fitter.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Common {

void RectMaxHeightFitter::Awake() {
    r_.Reset(sceneObject().GetComponent<engine::ui::RectTransform>());
}

void RectMaxHeightFitter::LateUpdate() {
    engine::ui::RectTransform* own = r_.get();
    engine::ui::RectTransform* inner = child.get();
    if (!own || !inner) return;
    engine::Transform& t = inner->transform();
    // Back to full size before measuring; otherwise the last shrink would hide the overflow.
    t.SetLocalScale(glm::vec3(1.0f));
    const auto mine = own->GetWorldCorners();
    const auto theirs = inner->GetWorldCorners();
    // Corners: lower-left, upper-left, upper-right, lower-right.
    const float overflow = std::max({mine[0].y - theirs[0].y, theirs[1].y - mine[1].y, 0.0f});
    const float h = inner->rect().height;
    if (h <= 0.0f || overflow <= 0.0f) return;
    // The overflow is in screen pixels; the child's height in its own units.
    const float worldHeight = theirs[1].y - theirs[0].y;
    const float pixelsPerUnit = worldHeight > 0.0f ? worldHeight / h : 1.0f;
    // The larger overflow counts twice, as if both edges stuck out that far: height 100 and
    // overflow 10 at one pixel per unit give 0.8.
    const float s = std::max((h - 2.0f * overflow / pixelsPerUnit) / h, 0.0f);
    t.SetLocalScale(glm::vec3(s, s, 1.0f));
}

}  // namespace Common
