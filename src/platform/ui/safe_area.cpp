/*
 * Turns the screen's safe area into anchors, as shares of the screen size, and writes only the
 * values that differ from those the rectangle already has.
 */
#include "platform/ui/safe_area.hpp"

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

void SafeAreaFitter::Apply() {
    RectTransform* rt = sceneObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Screen& s = world().services().screen();
    const glm::vec4 safe = s.safeArea();
    const glm::vec2 screen(float(s.width()), float(s.height()));
    // A screen 1000 pixels wide with a safe area from 50 to 950 gives anchors 0.05 and 0.95.
    const glm::vec2 aMin = glm::vec2(safe.x, safe.y) / screen;
    const glm::vec2 aMax = glm::vec2(safe.x + safe.z, safe.y + safe.w) / screen;
    const glm::vec2 off = offset;
    if (rt->anchorMin() != aMin || rt->anchorMax() != aMax) rt->SetAnchors(aMin, aMax);
    if (rt->offsetMin() != off) rt->SetOffsetMin(off);
    if (rt->offsetMax() != -off) rt->SetOffsetMax(-off);
}

}  // namespace engine::ui
