#pragma once
// Cycles its label's colour through the hues, back and forth, at `speed` per second.

#include <glm/vec4.hpp>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::ui {
class Text;
}

class RainbowText : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    float speed = 0.5f;

    // The colour at a hue (0..1), fully saturated, bright and opaque.
    static glm::vec4 HueColor(float hue);

protected:
    void Awake() override;
    void OnEnable() override { Paint(); }
    void Update() override { Paint(); }

private:
    void Paint();
    engine::Ref<engine::ui::Text> text_;
};
