/*
 * Connects the click of the button on this object to showing or hiding the chosen popup, for as
 * long as the component is enabled.
 */
#include "ui/popup_button.hpp"

#include "game/game.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "ui/popup.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {

void PopupButton::OnEnable() {
    if (auto* button = sceneObject().GetComponent<engine::ui::Button>()) {
        engine::Ref<PopupButton> self(this);
        listener_ = button->onClick.AddListener([self] {
            if (self) self->Click();
        });
    }
}

void PopupButton::OnDisable() {
    if (auto* button = sceneObject().GetComponent<engine::ui::Button>())
        button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void PopupButton::Click() {
    Popup* target = popup.get();
    if (!target) return;
    // The UI manager is preferred when the game has one; otherwise the popup is called directly.
    UiManager* ui = Game::Instance ? Game::Instance->ui.get() : nullptr;
    if (show)
        ui ? ui->ShowAppearUi(*target) : target->Show();
    else
        ui ? ui->HideAppearUi(*target) : target->Hide();
}

}  // namespace Tollerby::Ui
