#include "audio/button_sound_component.hpp"

#include "audio/audio_clip_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"

namespace Common {

void ButtonSoundComponent::Start() {
    if (auto* button = sceneObject().GetComponent<engine::ui::Button>()) {
        // Asks for the library at click time: the one live then, if any, plays it.
        button->onClick.AddListener([] {
            if (auto* sound = AudioClipLibrary::Instance())
                sound->PlaySFX(AudioClipLibrary::SFXType::UI_button_click, false);
        });
    } else {
        engine::log::Info("[ButtonSoundComponent] Oops!!! Can't find Button Component!");
    }
    engine::Destroy(this);
}

}  // namespace Common
