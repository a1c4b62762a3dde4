#pragma once
// A sideways swipe on its object: dragRight when the drag ended more than a pixel to the right
// of where it began, dragLeft when it ended more than a pixel to the left.

#include <glm/vec2.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/ui_event.hpp"

class HorizontalSwipeUi : public engine::Component,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler {
public:
    engine::ui::UiEvent<> dragLeft;
    engine::ui::UiEvent<> dragRight;
    glm::vec2 lastPosition{0.0f};

    void OnBeginDrag(const engine::ui::PointerEventData& e) override;
    void OnDrag(const engine::ui::PointerEventData&) override {}
    void OnEndDrag(const engine::ui::PointerEventData& e) override;
};
