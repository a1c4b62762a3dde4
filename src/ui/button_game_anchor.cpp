#include "ui/button_game_anchor.hpp"

#include "game/game.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"

namespace Tollerby::Ui {

void ButtonGameAnchor::OnEnable() {
    if (auto* button = sceneObject().GetComponent<engine::ui::Button>()) {
        engine::Ref<ButtonGameAnchor> self(this);
        listener_ = button->onClick.AddListener([self] {
            if (self) self->Act();
        });
    }
}

void ButtonGameAnchor::OnDisable() {
    if (auto* button = sceneObject().GetComponent<engine::ui::Button>())
        button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void ButtonGameAnchor::Act() {
    if (action == "StopBuild")
        OnClickStopBuild();
    else
        engine::log::Warn("ButtonGameAnchor '{}': unknown action \"{}\"", sceneObject().name(), action);
}

void ButtonGameAnchor::OnClickStopBuild() {
    if (Game* game = Game::Instance) game->BrakeCallback();
}

}  // namespace Tollerby::Ui
