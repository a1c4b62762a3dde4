/*
 * Moves and fades a label by its age, then destroys the whole object.
 */
#include "ui/popup_text.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace Tollerby::Ui {

void PopupText::Start() {
    startTime = world().time().time;
    rect_.Reset(sceneObject().GetComponent<engine::ui::RectTransform>());
}

void PopupText::Update() {
    const engine::Time& clock = world().time();
    // A duration of zero or less gives 2, so the object goes at its first Update without a
    // division by zero. After 0.25 of 1 second the alpha is 0.75.
    const float p = duration > 0.0f ? static_cast<float>(clock.time - startTime) / duration : 2.0f;
    if (p > 1.0f) {
        world().Destroy(&sceneObject());
        return;
    }
    if (engine::ui::Text* label = text.get()) label->color.a = 1.0f - p;
    if (engine::ui::RectTransform* r = rect_.get())
        r->SetAnchoredPosition(r->anchoredPosition() + anchoredSpeed * clock.deltaTime);
}

}  // namespace Tollerby::Ui
