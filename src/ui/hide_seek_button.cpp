/*
 * A ground tap zeroes the idle timer and applies lockedVisible; the frame update adds game time
 * and hides the button at the limit.
 */
#include "ui/hide_seek_button.hpp"

#include "platform/core/world.hpp"
#include "ui/pointer_button.hpp"

namespace Tollerby::Ui {

void HideSeekButton::Start() {
    if (PointerButton* ground = groundButton.get()) {
        engine::Ref<HideSeekButton> self(this);
        ground->onClick.AddListener([self] {
            if (self) self->OnClickGround();
        });
    }
    Appear();
}

void HideSeekButton::Update() {
    if (!appeared) return;
    timer += world().time().deltaTime;
    // The timer keeps its value here; OnClickGround is what zeroes it.
    if (timer >= hideTimer) SetVisible(false);
}

void HideSeekButton::OnClickGround() {
    timer = 0.0f;
    SetVisible(lockedVisible);
}

void HideSeekButton::TryAppear() {
    OnClickGround();
}

}  // namespace Tollerby::Ui
