/*
 * Ties the click of the button on its object to the support mail, once at Start; without a button
 * nothing happens.
 */
#include "ui/contact_us_button.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "ui/open_for_player.hpp"

namespace Tollerby::Ui {

void ContacUsButton::Start() {
    if (auto* button = sceneObject().GetComponent<engine::ui::Button>())
        button->onClick.AddListener([this] { OpenSupportMailForPlayer(world()); });
}

}  // namespace Tollerby::Ui
