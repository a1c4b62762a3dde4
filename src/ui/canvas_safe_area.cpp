/*
 * Turns the screen's safe area from pixels into anchors, fractions of the screen size, for one
 * rectangle. Update compares the screen and this world's offset with the last values seen and
 * refits on a difference. The fits all end in SetSafeArea, which a simulation calls with its own
 * numbers.
 */
#include "ui/canvas_safe_area.hpp"

#include <cmath>

#include "game/game_state.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Ui {

glm::vec2 CanvasSafeArea::Offset() {
    return GameState::Current().safeAreaOffset;
}

void CanvasSafeArea::SetOffset(glm::vec2 offset) {
    GameState::Current().safeAreaOffset = offset;
}

// Reads the world this component belongs to, whereas Offset and SetOffset go through the current
// one.
glm::vec2 CanvasSafeArea::OwnOffset() const {
    return GameState::Of(world()).safeAreaOffset;
}

CanvasSafeArea::Orientation CanvasSafeArea::ScreenOrientation() const {
    const engine::Screen& screen = world().services().screen();
    // A square screen counts as landscape.
    return screen.height() > screen.width() ? Orientation::Portrait : Orientation::Landscape;
}

void CanvasSafeArea::Awake() {
    canvas_.Reset(sceneObject().GetComponent<engine::ui::Canvas>());
    lastOrientation = ScreenOrientation();
    lastSafeArea = world().services().screen().safeArea();
    // `lastOffset` is still zero here; an offset set earlier differs from it and is picked up by
    // the first Update.
    ApplySafeArea();
}

void CanvasSafeArea::Update() {
    // A preview would otherwise be overwritten at the next change of the screen.
    if (simulate) return;
    if (ScreenOrientation() != lastOrientation) OrientationChanged();
    if (world().services().screen().safeArea() != lastSafeArea || OwnOffset() != lastOffset)
        SafeAreaChanged();
}

void CanvasSafeArea::OrientationChanged() {
    lastOrientation = ScreenOrientation();
    ApplySafeArea();
}

void CanvasSafeArea::SafeAreaChanged() {
    lastSafeArea = world().services().screen().safeArea();
    // Must be stored before the refit, since ApplySafeArea takes the offset from `lastOffset`.
    lastOffset = OwnOffset();
    ApplySafeArea();
}

void CanvasSafeArea::ApplySafeArea() {
    // The canvas covers the whole screen, in pixels.
    const engine::Screen& screen = world().services().screen();
    SetSafeArea({0.0f, 0.0f, float(screen.width()), float(screen.height())}, screen.safeArea(), lastOffset);
}

void CanvasSafeArea::Simulate(const glm::vec4& pixelRect, const glm::vec4& safeArea) {
    simulate = true;
    SetSafeArea(pixelRect, safeArea, lastOffset);
}

void CanvasSafeArea::SetSafeArea(const glm::vec4& pixelRect, const glm::vec4& safeArea, glm::vec2 offset) {
    if (std::isnan(safeArea.x) || std::isnan(safeArea.y)) return;
    engine::ui::RectTransform* rect = safeRect.get();
    // Keeps the divisions below away from a zero size; the anchors then stay as they were.
    if (!rect || pixelRect.z <= 0.0f || pixelRect.w <= 0.0f) return;
    const glm::vec2 size(pixelRect.z, pixelRect.w);
    // The offset moves this corner only, so the rectangle shrinks instead of shifting. On 1000 x
    // 2000 pixels, a safe area of (0, 100, 1000, 1800) with offset (0, 20) gives anchors (0, 0.06)
    // and (1, 0.95).
    const glm::vec2 lowerLeft = glm::vec2(safeArea.x, safeArea.y) + offset;
    const glm::vec2 upperRight = glm::vec2(safeArea.x + safeArea.z, safeArea.y + safeArea.w);
    rect->SetAnchors(lowerLeft / size, upperRight / size);
}

}  // namespace Tollerby::Ui
