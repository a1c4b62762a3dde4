#pragma once
// A tap detector on a rectangle that takes no input away from anything else (the ground behind
// the HUD): a press inside the rectangle and a release within 15 pixels of it, still inside the
// rectangle as it was at the press, fire onClick. Edges count as inside.

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/ui_event.hpp"

namespace Tollerby::Ui {

class PointerButton : public engine::Component {
public:
    // How far the pointer may move between press and release for a tap.
    static constexpr float MaxTapMovement = 15.0f;

    engine::ui::UiEvent<> onClick;

    // ---- run-time ----------------------------------------------------------------------------
    glm::vec2 downPos{0.0f};
    bool down = false;

protected:
    void Update() override;

private:
    bool InsidePressCorners(glm::vec2 p) const;
    std::array<glm::vec3, 4> corners_{};
};

}  // namespace Tollerby::Ui
