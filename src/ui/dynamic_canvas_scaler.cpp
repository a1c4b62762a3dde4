/*
 * Watches the safe area and, when it changes, sets the canvas scaler's match value from two
 * width-to-height ratios, the safe area's and the reference resolution's. The scale type decides
 * how the two are compared.
 */
#include "ui/dynamic_canvas_scaler.hpp"

#include <algorithm>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"

namespace Tollerby::Ui {

namespace {
float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}
}  // namespace

void DynamicCanvasScaler::Update() {
    const glm::vec4 now = world().services().screen().safeArea();
    if (now == safeArea) return;
    safeArea = now;
    UpdateScale();
}

float DynamicCanvasScaler::MatchFor(float s, float r) const {
    switch (type) {
        case CanvasScaleType::Expand:
            return r > s ? 0.0f : 1.0f;
        case CanvasScaleType::Custom: {
            // The curve is read at 0.5 where both ratios agree, below it for narrower shapes and
            // above it for wider ones. With r = 1.5, s = 1.3 gives t = 0.25.
            const float t =
                s < r ? InverseLerp(1.1f, r, s) * 0.5f : InverseLerp(r, 2.3333333f, s) * 0.5f + 0.5f;
            return std::clamp(customCurve.Evaluate(t), 0.0f, 1.0f);
        }
        case CanvasScaleType::Fixed:
            break;
    }
    // Not a usable match value: UpdateScale returns early for Fixed, so it is not written to the
    // scaler.
    return -1.0f;
}

void DynamicCanvasScaler::UpdateScale() {
    if (!canvasScaler_) canvasScaler_.Reset(sceneObject().GetComponent<engine::ui::CanvasScaler>());
    engine::ui::CanvasScaler* scaler = canvasScaler_.get();
    if (!scaler || scaler->uiScaleMode != engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize) return;
    if (type == CanvasScaleType::Fixed || safeArea.w <= 0.0f || scaler->referenceResolution.y <= 0.0f) return;
    const float s = safeArea.z / safeArea.w;
    const float r = scaler->referenceResolution.x / scaler->referenceResolution.y;
    scaler->matchWidthOrHeight = MatchFor(s, r);
}

}  // namespace Tollerby::Ui
