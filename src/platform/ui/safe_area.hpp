#pragma once
// Fits its rectangle to the screen's safe area (the part not covered by notches and rounded
// corners), shrunk further by `offset` (x on the left and right, y at the top and bottom, in
// canvas units). Put it on a full-screen child of the canvas that holds the HUD.

#include <glm/vec2.hpp>

#include "platform/core/component.hpp"

namespace engine::ui {

class SafeAreaFitter : public Component {
public:
    glm::vec2 offset{0.0f};

    // Re-fits now; also done every frame, so screen and offset changes follow at once.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }
};

}  // namespace engine::ui
