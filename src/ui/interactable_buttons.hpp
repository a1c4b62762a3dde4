#pragma once
// Buttons with two looks, each a child button of its own.
//
// InteractableToggleButton: `enable` shows while `toggleOn`, `disable` while not; clicking
// `enable` fires this button's onClick, clicking `disable` fires offClick (the settings
// switches). InteractableTwoButton: `enable` shows while this button is interactable,
// `disable` while it is not; clicking `enable` fires onClick.
// ButtonInteractableSwitch: shows `active` while the button on its object is interactable and
// `inactive` while it is not.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"

namespace Tollerby::Ui {

class InteractableToggleButton : public engine::ui::Button {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Button> enable;
    engine::Ref<engine::ui::Button> disable;
    bool toggleOn = true;
    engine::ui::UiEvent<> offClick;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::ui::UiEvent<>::ListenerId onId_ = 0, offId_ = 0;
};

class InteractableTwoButton : public engine::ui::Button {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Button> enable;
    engine::Ref<engine::ui::Button> disable;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    engine::ui::UiEvent<>::ListenerId onId_ = 0;
};

class ButtonInteractableSwitch : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> active;
    engine::Ref<engine::SceneObject> inactive;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show();
    engine::Ref<engine::ui::Button> button_;
};

}  // namespace Tollerby::Ui
