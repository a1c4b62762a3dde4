/*
 * Moves one click handler from button to button and stretches a highlight over a button's
 * rectangle.
 */
#include "ui/tutorial_attach.hpp"

#include <glm/vec3.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Ui {

void AttachedButton::Attach(engine::ui::Button& button, std::function<void()> onClick) {
    Detach();
    button_.Reset(&button);
    listener_ = button.onClick.AddListener(std::move(onClick));
}

void AttachedButton::Detach() {
    // With no button attached, as before the first Attach, the removal is skipped, so Detach may
    // be called twice.
    if (engine::ui::Button* b = button_.get()) b->onClick.RemoveListener(listener_);
    button_.Reset(nullptr);
    listener_ = 0;
}

void CoverButton(engine::SceneObject& highlight, engine::SceneObject& button) {
    highlight.SetParent(&button, false);
    highlight.transform().SetLocalScale(glm::vec3(1.0f));
    if (auto* rt = highlight.GetComponent<engine::ui::RectTransform>()) {
        // Anchors on the parent's corners with zero offsets make the highlight follow the button
        // when its size changes.
        rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetOffsetMin({0.0f, 0.0f});
        rt->SetOffsetMax({0.0f, 0.0f});
    }
}

}  // namespace Tollerby::Ui
