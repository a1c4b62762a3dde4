#pragma once
// Gives the button on its scene object the click sound. It acts once, when it starts: it adds a
// click handler that plays `UI_button_click` through the live sound library, then removes
// itself; the handler stays on the button.

#include "platform/core/component.hpp"

namespace Common {

class ButtonSoundComponent : public engine::Component {
protected:
    void Start() override;
};

}  // namespace Common
