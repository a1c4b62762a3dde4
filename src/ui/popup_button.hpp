#pragma once
// Opens or closes a popup when the button on the same object is clicked (a popup's OK and close
// buttons, a HUD button that opens one). Esc closes the topmost popup through its closing
// button, so it does exactly what a click on it would.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_event.hpp"

namespace Tollerby::Ui {

class Popup;

class PopupButton : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<Popup> popup;
    // True: the button opens the popup; false: it closes it.
    bool show = false;

    void Click();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ui::UiEvent<>::ListenerId listener_ = 0;
};

}  // namespace Tollerby::Ui
