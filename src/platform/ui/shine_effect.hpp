#pragma once
// A band of light that sweeps across the graphics of its object (a button that asks to be
// pressed). `effectFactor` places the band along the diagonal from the lower-left corner (0,
// the band just before the graphic) to the upper-right one (1, just past it); the UI shader
// brightens what the band covers by `brightness`, `width` being the band's share of the
// diagonal. Something else moves the factor (an animation clip, a synchroniser of the game).

#include "platform/core/component.hpp"

namespace engine::ui {

class ShineEffect : public Component {
public:
    float effectFactor = 0.0f;
    float width = 0.25f;
    float brightness = 0.6f;
};

}  // namespace engine::ui
