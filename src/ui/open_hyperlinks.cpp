/*
 * Finds the link under a click through the text label on the same object and passes it to
 * OpenLinkForPlayer; an empty result is ignored.
 */
#include "ui/open_hyperlinks.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "ui/open_for_player.hpp"

namespace Tollerby::Ui {

void OpenHyperlinks::OnPointerClick(const engine::ui::PointerEventData& e) {
    auto* label = sceneObject().GetComponent<engine::ui::Text>();
    if (!label) return;
    const std::string link = label->LinkAt(e.position);
    if (!link.empty()) OpenLinkForPlayer(world(), link);
}

}  // namespace Tollerby::Ui
