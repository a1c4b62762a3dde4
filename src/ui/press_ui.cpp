/*
 * Uses one flag to pair presses with releases; a release without a press does nothing.
 */
#include "ui/press_ui.hpp"

void PressUI::OnPointerDown(const engine::ui::PointerEventData&) {
    if (pressing) return;
    pressing = true;
    OnDown.Invoke();
}

void PressUI::OnPointerUp(const engine::ui::PointerEventData&) {
    if (!pressing) return;
    pressing = false;
    OnUp.Invoke();
}
