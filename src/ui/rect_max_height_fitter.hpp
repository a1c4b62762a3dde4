#pragma once
// Shrinks a child rectangle evenly until it fits inside this one vertically (a tall text in a
// small box). The child is measured at full size every frame, so it grows back when it can.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::ui {
class RectTransform;
}

namespace Common {

class RectMaxHeightFitter : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    float margin = 0.0f;  // kept for the scenes; the fit uses the rectangles alone
    engine::Ref<engine::ui::RectTransform> child;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::ui::RectTransform> r_;
};

}  // namespace Common
