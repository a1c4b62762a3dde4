/*
 * Opens and closes a popup through an AppearUi looked up at each call.
 */
#include "ui/popup.hpp"

#include "platform/core/scene_object.hpp"
#include "ui/appear_ui.hpp"

namespace Tollerby::Ui {

void Popup::Show() {
    if (AppearUi* appear = sceneObject().GetComponent<AppearUi>())
        appear->Appear();
    else
        sceneObject().SetActive(true);
}

void Popup::Hide() {
    if (AppearUi* appear = sceneObject().GetComponent<AppearUi>())
        appear->Disappear();
    else
        sceneObject().SetActive(false);
}

bool Popup::isOpen() const {
    // A popup under an inactive parent also reads as closed.
    return sceneObject().activeInHierarchy();
}

}  // namespace Tollerby::Ui
