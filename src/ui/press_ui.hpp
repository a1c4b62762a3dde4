#pragma once
// Tells when its object is pressed and released: OnDown at the first press, OnUp at the release;
// repeated presses without a release fire once.

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/ui_event.hpp"

class PressUI : public engine::Component,
                public engine::ui::IPointerDownHandler,
                public engine::ui::IPointerUpHandler {
public:
    bool pressing = false;
    engine::ui::UiEvent<> OnDown;
    engine::ui::UiEvent<> OnUp;

    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;
};
