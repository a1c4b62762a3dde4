#include "ui/rainbow_text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"

void RainbowText::Awake() {
    text_.Reset(sceneObject().GetComponent<engine::ui::Text>());
}

glm::vec4 RainbowText::HueColor(float hue) {
    // Hue to RGB at full saturation and value: each channel a clamped triangle around the wheel.
    auto channel = [hue](float offset) {
        const float k = std::fmod(hue * 6.0f + offset, 6.0f);
        return 1.0f - std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    return {channel(5.0f), channel(3.0f), channel(1.0f), 1.0f};
}

void RainbowText::Paint() {
    engine::ui::Text* label = text_.get();
    if (!label) return;
    // Ping-pong of game time × speed over 0..1.
    const float t = std::fmod(static_cast<float>(world().time().time) * speed, 2.0f);
    label->color = HueColor(t <= 1.0f ? t : 2.0f - t);
}
