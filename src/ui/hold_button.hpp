#pragma once
// Repeats the click of the button on its object while it is held: a first repeat after
// `firstInterval` seconds, then one every `interval` seconds. Time counts only while the pointer
// is over the button; sliding off pauses the count without resetting it. The ordinary click on
// release comes from the button itself.

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"

namespace Tollerby::Ui {

class HoldButton : public engine::Component,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IPointerEnterHandler,
                   public engine::ui::IPointerExitHandler {
public:
    // ---- authored ----------------------------------------------------------------------------
    float firstInterval = 0.5f;
    float interval = 0.1f;

    // ---- run-time ----------------------------------------------------------------------------
    bool enter = false;

    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;
    void OnPointerEnter(const engine::ui::PointerEventData& e) override;
    void OnPointerExit(const engine::ui::PointerEventData& e) override;

private:
    engine::Sequence Repeat();
    engine::SequenceHandle repeatSequence_;
};

}  // namespace Tollerby::Ui
