#pragma once
// A button: fires onClick when clicked while interactable (a non-interactable button still
// takes the pointer, so nothing behind it is clicked, but it fires nothing).

#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& e) override;

protected:
    // The click itself; derived buttons add to it (and call this).
    virtual void Press();
};

}  // namespace engine::ui
