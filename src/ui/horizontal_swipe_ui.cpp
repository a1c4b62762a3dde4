/*
 * Compares only the x of a drag's start and end, so vertical movement is ignored however large.
 */
#include "ui/horizontal_swipe_ui.hpp"

void HorizontalSwipeUi::OnBeginDrag(const engine::ui::PointerEventData& e) {
    lastPosition = e.position;
}

void HorizontalSwipeUi::OnEndDrag(const engine::ui::PointerEventData& e) {
    const float d = e.position.x - lastPosition.x;
    if (d > 1.0f)
        dragRight.Invoke();
    else if (d < -1.0f)
        dragLeft.Invoke();
}
