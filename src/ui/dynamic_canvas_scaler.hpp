#pragma once
// Chooses, from the shape of the screen's safe area, how the canvas scaler on its object
// balances matching the width against matching the height. Expand matches the width on screens
// narrower than the reference and the height on wider ones, so the whole reference layout
// always fits; Custom reads the balance from a curve over the aspect (0 at 1.1, 0.5 at the
// reference aspect, 1 at 7:3); Fixed leaves the scaler alone. It acts when the safe area changes.

#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "ui/curve.hpp"

namespace engine::ui {
class CanvasScaler;
}

namespace Tollerby::Ui {

class DynamicCanvasScaler : public engine::Component {
public:
    enum class CanvasScaleType { Fixed = 0, Expand = 1, Custom = 2 };

    // ---- authored ----------------------------------------------------------------------------
    CanvasScaleType type = CanvasScaleType::Expand;
    Curve customCurve;

    // ---- run-time ----------------------------------------------------------------------------
    glm::vec4 safeArea{0.0f};

    void UpdateScale();
    // The width-or-height match for a safe area of aspect s and a reference of aspect r.
    float MatchFor(float s, float r) const;

protected:
    void Update() override;

private:
    engine::Ref<engine::ui::CanvasScaler> canvasScaler_;
};

}  // namespace Tollerby::Ui
