/*
 * Polls the escape key each frame and, on a press, walks the object's direct children from last to
 * first until one active popup has been dealt with.
 */
#include "ui/escape_closes_popup.hpp"

#include <vector>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "ui/popup.hpp"
#include "ui/popup_button.hpp"

namespace Tollerby::Ui {

void EscapeClosesPopup::Update() {
    if (world().input().GetKeyDown("escape")) CloseTopmost();
}

bool EscapeClosesPopup::CloseTopmost() {
    engine::SceneObject& root = sceneObject();
    // Later siblings draw on top.
    for (size_t i = root.childCount(); i-- > 0;) {
        engine::SceneObject* child = root.child(i);
        Popup* popup = child->activeSelf() ? child->GetComponent<Popup>() : nullptr;
        if (!popup) continue;
        std::vector<PopupButton*> buttons;
        child->GetComponentsInChildren(buttons);
        for (PopupButton* b : buttons) {
            auto* button = b->sceneObject().GetComponent<engine::ui::Button>();
            // Passed over are buttons with show set, those bound to another popup and those a
            // click could not work at that moment; the first left over is invoked.
            if (b->show || b->popup.get() != popup || !button || !button->IsInteractable()) continue;
            button->onClick.Invoke();
            return true;
        }
        popup->Hide();
        return true;
    }
    return false;
}

}  // namespace Tollerby::Ui
