#include "building/bar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"

namespace Tollerby::Ui {

void Bar::Awake() {
    rt.Reset(sceneObject().GetComponent<engine::ui::RectTransform>());
}

void Bar::SetFillAmount(float value) {
    if (!std::isfinite(value)) value = 0.0f;  // a task without a length shows nothing
    value_ = std::clamp(value, 0.0f, 1.0f);
    if (engine::ui::Image* image = fill.get()) image->SetFillAmount(value_);
    const bool shown = value_ > kHiddenMargin && value_ < 1.0f - kHiddenMargin;
    // Only a change touches the hierarchy: units refresh their bars every frame.
    if (sceneObject().activeSelf() != shown) sceneObject().SetActive(shown);
}

float Bar::FillAmount() const {
    const engine::ui::Image* image = fill.get();
    return image ? image->fillAmount() : value_;
}

}  // namespace Tollerby::Ui
