#pragma once
// A slider: a value between minValue and maxValue shown by a fill rectangle (stretched from the
// start to the value) and a handle (placed at the value); dragging or pressing on it sets the
// value when it is interactable.

#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f, maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnInitializePotentialDrag(const PointerEventData&) override {}

protected:
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);

    float value_ = 0.0f;
};

}  // namespace engine::ui
