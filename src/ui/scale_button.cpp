#include "ui/scale_button.hpp"

#include <glm/common.hpp>

#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

namespace Common {

void ScaleButton::OnPointerDown(const engine::ui::PointerEventData&) {
    scaleDest = scale;
}

void ScaleButton::OnPointerUp(const engine::ui::PointerEventData&) {
    scaleDest = 1.0f;
}

void ScaleButton::Update() {
    const glm::vec3 current = transform().localScale();
    const glm::vec3 target(scaleDest);
    if (current == target) return;
    const float t = glm::clamp(speed * world().time().deltaTime, 0.0f, 1.0f);
    const glm::vec3 next = glm::mix(current, target, t);
    // Close enough is there: the button rests instead of creeping towards its size for ever.
    const glm::vec3 gap = glm::abs(next - target);
    transform().SetLocalScale(gap.x < 1e-4f && gap.y < 1e-4f ? target : next);
}

}  // namespace Common
