#pragma once
// A scroll view: the content rectangle moves inside the viewport rectangle when dragged or
// scrolled, horizontally and/or vertically.
//
// Movement past the content's edges is Unrestricted, Clamped, or Elastic: dragging beyond an
// edge by o against a view of size s moves the content only
//     sign(o) × (1 − 1 / (|o| × elasticPower / s + 1)) × s,
// and once released it springs back within `elasticity` seconds (a smooth damping). With
// inertia a released content keeps its drag velocity, which decays by decelerationRate per
// second. Normalized positions run from 0 (content's left / bottom edge at the viewport's
// left / bottom) to 1 (right / top edge at the viewport's right / top). The content is a child
// of the viewport. Real (unscaled) time drives the motion.

#include <glm/vec2.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // default: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    float elasticPower = 0.5f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }

    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

    // How far the content moves for an overstretch beyond its bounds (see above).
    static float RubberDelta(float overStretching, float viewSize, float elasticPower);

    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* view() const;
    void UpdateBounds();
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 p);
    void SetNormalized(int axis, float v);
    bool ToViewLocal(glm::vec2 screen, glm::vec2& out) const;

    Rect viewBounds_, contentBounds_;
    glm::vec2 velocity_{0.0f}, pointerStart_{0.0f}, contentStart_{0.0f}, prevPosition_{0.0f};
    bool dragging_ = false, scrolling_ = false;
};

}  // namespace engine::ui
