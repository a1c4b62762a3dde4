/*
 * Runs a repeating sequence from pointer down to pointer up, with the enter flag deciding whether
 * a frame's time counts.
 */
#include "ui/hold_button.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"

namespace Tollerby::Ui {

void HoldButton::OnPointerDown(const engine::ui::PointerEventData&) {
    // Without this stop, a second press with no release between would leave two sequences
    // clicking.
    repeatSequence_.Stop();
    enter = true;
    repeatSequence_ = StartSequence(Repeat());
}

void HoldButton::OnPointerUp(const engine::ui::PointerEventData&) {
    repeatSequence_.Stop();
}

void HoldButton::OnPointerEnter(const engine::ui::PointerEventData&) {
    enter = true;
}

void HoldButton::OnPointerExit(const engine::ui::PointerEventData&) {
    enter = false;
}

engine::Sequence HoldButton::Repeat() {
    engine::Ref<engine::ui::Button> button(sceneObject().GetComponent<engine::ui::Button>());
    const engine::Time& clock = world().time();
    float held = 0.0f;
    float limit = firstInterval;
    for (;;) {
        co_await engine::NextFrame{};
        if (enter) held += clock.deltaTime;
        if (held > limit) {
            if (engine::ui::Button* b = button.get()) b->onClick.Invoke();
            // Time over the limit is dropped, not carried on: at 0.06 s a frame, an interval of
            // 0.1 clicks every second frame, 0.12 s apart.
            held = 0.0f;
            limit = interval;
        }
    }
}

}  // namespace Tollerby::Ui
