#pragma once
// Fits a chosen UI rectangle into the screen's safe area (the part not covered by notches and
// rounded corners). The class-level Offset (the current world's) pushes the lower-left edges in
// further (a positive y raises the bottom edge); it is picked up at the next frame. The rectangle is refitted
// only when the orientation, the safe area or the offset changes.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui

namespace Tollerby::Ui {

class CanvasSafeArea : public engine::Component {
public:
    enum class Orientation { Landscape, Portrait };

    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::RectTransform> safeRect;

    // ---- run-time ----------------------------------------------------------------------------
    bool simulate = false;
    Orientation lastOrientation = Orientation::Landscape;
    glm::vec4 lastSafeArea{0.0f};  // x, y, width, height in pixels
    glm::vec2 lastOffset{0.0f};

    static glm::vec2 Offset();
    static void SetOffset(glm::vec2 offset);

    // Applies the given pixel rectangle and safe area and stops following the screen (a preview).
    void Simulate(const glm::vec4& pixelRect, const glm::vec4& safeArea);
    void OrientationChanged();
    void SafeAreaChanged();
    void ApplySafeArea();
    // Anchors `safeRect` to the safe area S inside the pixel rectangle P, S's lower left moved by o.
    void SetSafeArea(const glm::vec4& pixelRect, const glm::vec4& safeArea, glm::vec2 offset);

protected:
    void Awake() override;
    void Update() override;

private:
    Orientation ScreenOrientation() const;
    // This world's Offset.
    glm::vec2 OwnOffset() const;
    engine::Ref<engine::ui::Canvas> canvas_;
};

}  // namespace Tollerby::Ui
