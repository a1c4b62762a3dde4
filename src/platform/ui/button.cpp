/*
 * Turns pointer clicks into onClick, unless the button is inactive, disabled or not interactable.
 */
#include "platform/ui/button.hpp"

namespace engine::ui {

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine::ui
