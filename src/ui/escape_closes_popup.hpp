#pragma once
// Esc closes the topmost open popup among this object's children, as its closing button would
// (the button's click, sound and all); a popup without one is hidden. One popup per press.

#include "platform/core/component.hpp"

namespace Tollerby::Ui {

class EscapeClosesPopup : public engine::Component {
public:
    // Closes the topmost open popup; false when none is open.
    bool CloseTopmost();

protected:
    void Update() override;
};

}  // namespace Tollerby::Ui
