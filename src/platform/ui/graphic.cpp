/*
 * Keeps what drawable UI components share: pointer catching, the way to the root canvas and the
 * final colour. Catchers that are enabled, disabled or switched raise a counter in the engine
 * services, which the hit cache compares to notice them.
 */
#include "platform/ui/graphic.hpp"

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_draw.hpp"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const {
    return sceneObject().GetComponent<RectTransform>();
}

void Graphic::SetRaycastTarget(bool catches) {
    if (catches == raycastTarget_) return;
    raycastTarget_ = catches;
    // Before attachment there is no world to count in; OnEnable counts the catcher later.
    if (!isAttached()) return;
    world().services().CountCatcherSwitch();
    if (Canvas* c = canvas()) c->ForgetHits();
}

void Graphic::OnEnable() {
    if (raycastTarget_) world().services().CountCatcherSwitch();
}

void Graphic::OnDisable() {
    if (raycastTarget_) world().services().CountCatcherSwitch();
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas, so among nested ones the outermost wins.
    for (SceneObject* o = &sceneObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

glm::vec4 Graphic::FinalColor(const UiDrawContext& ctx) const {
    glm::vec4 c = color * tint_;
    c.a *= ctx.alpha;
    return c;
}

}  // namespace engine::ui
