/*
 * Maps a value in a range to anchors of a fill and a handle, and pointer positions back to a
 * value. Public setters and dragging meet in Set, which clamps, stores, redraws and then notifies.
 * Press state and looks come from Selectable.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

float Slider::Clamp(float v) const {
    // The limits may be given in reverse order, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Holds for reversed limits too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f));
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    const float c = Clamp(v);
    const bool changed = c != value_;
    value_ = c;
    // Redrawn even for an equal value, since the limits or direction may have changed. The event
    // comes last, so a listener sees the new value and anchors.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Fits the value to the present limits without raising onValueChanged.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float nv = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        glm::vec2 aMin(0.0f), aMax(1.0f);
        // At 0.3 a reversed fill spans 0.7 to 1 and the handle sits at 0.7; the other axis stays
        // fully stretched.
        if (reverse)
            aMin[axis] = 1.0f - nv;
        else
            aMax[axis] = nv;
        f->SetAnchors(aMin, aMax);
    }
    if (RectTransform* h = handleRect.get()) {
        glm::vec2 aMin(0.0f), aMax(1.0f);
        aMin[axis] = aMax[axis] = reverse ? 1.0f - nv : nv;
        h->SetAnchors(aMin, aMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // The area the value spans: the handle's or fill's parent, else the slider itself.
    RectTransform* area = nullptr;
    // The handle's parent is preferred; the fill's is used only if that yields none.
    for (RectTransform* r : {handleRect.get(), fillRect.get()})
        if (r && !area) area = r->parentRectTransform();
    if (!area) area = sceneObject().GetComponent<RectTransform>();
    if (!area) return;
    const glm::vec3 local = area->transform().InverseTransformPoint(glm::vec3(e.position, 0.0f));
    const Rect r = area->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float size = vertical ? r.height : r.width;
    if (size <= 0.0f) return;
    // In an area starting at -100 and 200 wide, a local x of 50 gives 0.75, or a value share of
    // 0.25 when reversed. Positions outside count as the nearest end.
    float t = vertical ? (local.y - r.y) / size : (local.x - r.x) / size;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base call comes first so the pressed look is set before the value jumps to the pointer.
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

}  // namespace engine::ui
