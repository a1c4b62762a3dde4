/*
 * Turns a 0..1 fill into the right-edge offset of an inner rectangle and back, measured against
 * this object's own width.
 */
#include "ui/rect_fill.hpp"

#include <algorithm>

#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Ui {

float RectFill::FillAmount() {
    engine::ui::RectTransform* own = rectTransform();
    if (!fill || !own) return 0.0f;
    const float w = own->rect().width;
    if (w <= 0.0f) return 0.0f;
    // At width 200 an offset of -50 reads as 1 - 50/200 = 0.75.
    return std::clamp(1.0f - (-fill->offsetMax().x) / w, 0.0f, 1.0f);
}

void RectFill::SetFillAmount(float v) {
    engine::ui::RectTransform* own = rectTransform();
    if (!fill || !own) return;
    const float w = own->rect().width;
    fill->SetOffsetMax({-(w * (1.0f - std::clamp(v, 0.0f, 1.0f))), 0.0f});
}

}  // namespace Tollerby::Ui
