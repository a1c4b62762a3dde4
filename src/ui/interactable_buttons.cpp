/*
 * Lets a parent button wear one of two child buttons and pass their clicks on as its own events.
 * Listeners taken on the children in OnEnable are given back in OnDisable, so repeated enabling
 * does not stack handlers. LateUpdate then picks the visible child from the current state.
 */
#include "ui/interactable_buttons.hpp"

namespace Tollerby::Ui {

namespace {

// Returns 0 when there is no button, which Unforward reads as nothing to remove. The event is a
// member of the owner, so the owner's reference is tested before the raw event pointer is used.
engine::ui::UiEvent<>::ListenerId Forward(engine::ui::Button* from, engine::Component& owner,
                                          const engine::ui::UiEvent<>& to) {
    if (!from) return 0;
    engine::Ref<engine::Component> alive(&owner);
    const engine::ui::UiEvent<>* target = &to;
    return from->onClick.AddListener([alive, target] {
        if (alive) target->Invoke();
    });
}

void Unforward(engine::ui::Button* from, engine::ui::UiEvent<>::ListenerId& id) {
    if (from && id) from->onClick.RemoveListener(id);
    id = 0;
}

// Compares with the object's own flag first, so the calls made every frame reach SetActive only on
// a change.
void ShowWhen(engine::SceneObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

engine::SceneObject* ObjectOf(const engine::Ref<engine::ui::Button>& b) {
    return b ? &b->sceneObject() : nullptr;
}

}  // namespace

void InteractableToggleButton::OnEnable() {
    engine::ui::Button::OnEnable();
    onId_ = Forward(enable.get(), *this, onClick);
    offId_ = Forward(disable.get(), *this, offClick);
}

void InteractableToggleButton::OnDisable() {
    Unforward(enable.get(), onId_);
    Unforward(disable.get(), offId_);
    engine::ui::Button::OnDisable();
}

void InteractableToggleButton::LateUpdate() {
    ShowWhen(ObjectOf(enable), toggleOn);
    ShowWhen(ObjectOf(disable), !toggleOn);
}

void InteractableTwoButton::OnEnable() {
    engine::ui::Button::OnEnable();
    onId_ = Forward(enable.get(), *this, onClick);
}

void InteractableTwoButton::OnDisable() {
    Unforward(enable.get(), onId_);
    engine::ui::Button::OnDisable();
}

void InteractableTwoButton::LateUpdate() {
    const bool on = interactable();
    ShowWhen(ObjectOf(enable), on);
    ShowWhen(ObjectOf(disable), !on);
}

void ButtonInteractableSwitch::OnEnable() {
    button_.Reset(sceneObject().GetComponent<engine::ui::Button>());
    // Applies the look at once instead of waiting for the first LateUpdate.
    Show();
}

void ButtonInteractableSwitch::LateUpdate() {
    Show();
}

void ButtonInteractableSwitch::Show() {
    const engine::ui::Button* b = button_.get();
    if (!b) return;
    ShowWhen(active.get(), b->interactable());
    ShowWhen(inactive.get(), !b->interactable());
}

}  // namespace Tollerby::Ui
