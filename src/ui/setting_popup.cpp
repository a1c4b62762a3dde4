/*
 * Connects two switches and a close button to the saved mute flags. Start copies the flags into
 * the switches and adds the listeners; from then on a click flips the flag in SaveState and the
 * switch is set from the result.
 */
#include "ui/setting_popup.hpp"

#include "economy/save_state.hpp"
#include "platform/ui/button.hpp"
#include "ui/interactable_buttons.hpp"

namespace Tollerby::Ui {

void SettingPopup::Start() {
    if (closeBtn) closeBtn->onClick.AddListener([this] { Hide(); });
    const SaveState& save = SaveState::Instance();
    // Either look of a switch flips it: "on" shows while the thing is heard or felt.
    if (InteractableToggleButton* sound = soundBtn.get()) {
        // The switch shows the opposite of the stored flag: muted means off.
        sound->toggleOn = !save.MuteSound;
        sound->onClick.AddListener([this] { ToggleSound(); });
        sound->offClick.AddListener([this] { ToggleSound(); });
    }
    if (InteractableToggleButton* vibe = vibeBtn.get()) {
        vibe->toggleOn = !save.MuteVibrate;
        vibe->onClick.AddListener([this] { ToggleVibe(); });
        vibe->offClick.AddListener([this] { ToggleVibe(); });
    }
}

void SettingPopup::ToggleSound() {
    SaveState& save = SaveState::Instance();
    save.MuteSound = !save.MuteSound;
    // Read back from the flag, so switch and save agree even when this is called without a click.
    if (soundBtn) soundBtn->toggleOn = !save.MuteSound;
}

void SettingPopup::ToggleVibe() {
    SaveState& save = SaveState::Instance();
    save.MuteVibrate = !save.MuteVibrate;
    if (vibeBtn) vibeBtn->toggleOn = !save.MuteVibrate;
}

}  // namespace Tollerby::Ui
