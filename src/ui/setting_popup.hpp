#pragma once
// The settings: a sound switch and a vibration switch, kept in the saved game (MuteSound,
// MuteVibrate). The sound library reads the flag every frame, so a switch heard within a
// frame; the record reaches storage with the game's next periodic save.

#include "platform/core/ref.hpp"
#include "ui/popup.hpp"

namespace engine::ui {
class Button;
}

namespace Tollerby::Ui {

class InteractableToggleButton;

class SettingPopup : public Popup {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<InteractableToggleButton> soundBtn;
    engine::Ref<InteractableToggleButton> vibeBtn;
    engine::Ref<engine::ui::Button> closeBtn;

    void ToggleSound();
    void ToggleVibe();

protected:
    void Start() override;
};

}  // namespace Tollerby::Ui
