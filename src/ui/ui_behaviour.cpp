/*
 * Finds the object's rectangle on demand and keeps it; a null result is looked up again on the
 * next call.
 */
#include "ui/ui_behaviour.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Ui {

engine::ui::RectTransform* UiBehaviour::rectTransform() {
    if (!_rt) _rt.Reset(sceneObject().GetComponent<engine::ui::RectTransform>());
    return _rt.get();
}

}  // namespace Tollerby::Ui
