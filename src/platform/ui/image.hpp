#pragma once
// A UI image: a tinted sprite that can be partly filled (progress bars, gauges, timers).
// The UI toolkit draws it; game code sets colour and fill amount.

#include <glm/vec4.hpp>

#include "platform/core/component.hpp"

namespace engine::ui {

class Image : public Component {
public:
    glm::vec4 color{1.0f};
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v) { fillAmount_ = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
