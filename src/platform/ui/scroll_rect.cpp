/*
 * Moves a content rectangle inside a view by writing its anchored position. Drag and scroll
 * handlers place it at once; LateUpdate then springs it back, lets it glide, or measures the
 * drag's speed for a later glide. Both bounds are kept in the view's local space, and
 * CalculateOffset tells from them how much a planned move must be corrected. It relies on
 * UpdateBounds having run for the content's present position. SetContentPosition applies the
 * result, drops movement on a locked axis and raises the change event.
 */
#include "platform/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine::ui {

namespace {
// A critically damped spring towards `target` that settles in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays within 0 to 1 for any step that is not negative, so a long
    // frame cannot make the spring diverge.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target ends on it with no speed left, so the spring does not
    // swing to the other side.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}
}  // namespace

float ScrollRect::RubberDelta(float o, float s, float power) {
    if (s <= 0.0f) return 0.0f;
    const float sign = o < 0.0f ? -1.0f : 1.0f;
    // Grows ever more slowly and stays below s: o = 100 with s = 400 and power = 0.5 gives (1 - 1
    // / 1.125) * 400, about 44.4.
    return sign * (1.0f - 1.0f / (std::abs(o) * power / s + 1.0f)) * s;
}

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.get()) return v;
    return sceneObject().GetComponent<RectTransform>();
}

bool ScrollRect::ToViewLocal(glm::vec2 screen, glm::vec2& out) const {
    const RectTransform* v = view();
    if (!v) return false;
    out = glm::vec2(v->transform().InverseTransformPoint(glm::vec3(screen, 0.0f)));
    return true;
}

void ScrollRect::UpdateBounds() {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!v) return;
    viewBounds_ = v->rect();
    if (!c) {
        contentBounds_ = viewBounds_;
        return;
    }
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    // Taking the extremes of the corners in view space gives an upright box even when the content
    // is scaled or turned relative to the view.
    for (const glm::vec3& w : c->GetWorldCorners()) {
        const glm::vec2 p(v->transform().InverseTransformPoint(w));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Content smaller than the view behaves as if it filled it, placed by its pivot.
    const glm::vec2 excess = viewBounds_.size() - (hi - lo);
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0.0f) {
            // With a view 300 tall, content 100 tall and a pivot y of 1, the 200 missing units all
            // go below and the top stays in place.
            lo[a] -= excess[a] * c->pivot()[a];
            hi[a] += excess[a] * (1.0f - c->pivot()[a]);
        }
    contentBounds_ = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    const glm::vec2 vmin = viewBounds_.min(), vmax = viewBounds_.max();
    glm::vec2 cmin = contentBounds_.min(), cmax = contentBounds_.max();
    if (horizontal) {
        cmin.x += delta.x;
        cmax.x += delta.x;
        if (cmin.x > vmin.x)
            offset.x = vmin.x - cmin.x;
        else if (cmax.x < vmax.x)
            offset.x = vmax.x - cmax.x;
    }
    if (vertical) {
        cmin.y += delta.y;
        cmax.y += delta.y;
        // A short content sticks to the top of the view.
        if (cmax.y < vmax.y)
            offset.y = vmax.y - cmax.y;
        else if (cmin.y > vmin.y)
            offset.y = vmin.y - cmin.y;
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // Also ends a move that was only along a locked axis, so listeners hear of real changes only.
    if (p == cur) return;
    c->SetAnchoredPosition(p);
    UpdateBounds();
    onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) {
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    if (!ToViewLocal(e.position, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    glm::vec2 local;
    if (!ToViewLocal(e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so the damping at an edge is
    // worked out afresh from the full pointer distance and does not pile up.
    glm::vec2 position = contentStart_ + (local - pointerStart_);
    const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    // This puts the content exactly on the edge. Pulled 100 too far right in a view 400 wide with
    // power 0.5, offset.x is -100, and the elastic step below then leaves it about 44.4 past the
    // edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        // `offset` brings the content back inside; the overstretch is its opposite.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.width, elasticPower);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.height, elasticPower);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    glm::vec2 delta(0.0f, -e.scrollDelta);
    if (!vertical && horizontal) delta = {e.scrollDelta, 0.0f};
    glm::vec2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate pulls it back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition());
    scrolling_ = true;
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float dt = world().time().unscaledDeltaTime;
    const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    // A zero time step is skipped, as is content that is inside its bounds and at rest.
    if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
                velocity_[a] = 0.0f;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                // A scroll since the last LateUpdate makes the spring three times slower for this
                // frame, so it resists the wheel less.
                const float smooth = scrolling_ ? elasticity * 3.0f : elasticity;
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, smooth, dt);
                velocity_[a] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // The power makes the decay independent of the frame rate: at 0.135 a speed of 200
                // drops to 27 after one second, however many frames that took.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // The bounds still describe the position before this frame's step, so the whole step is
        // passed as the delta.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // Blends towards the measured speed instead of taking it over, which evens out jerky
        // pointer input. A frame of 0.02 s closes 20% of the difference; from 0.1 s on it is taken
        // whole.
        const glm::vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ += (v - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    // Recorded without a drag too, so the first frame of a new drag does not count earlier
    // movement as speed.
    prevPosition_ = c->anchoredPosition();
    scrolling_ = false;
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.width - viewBounds_.width;
    // Nothing is hidden, so there is no range to divide by and the answer is one of the two ends.
    if (hidden <= 0.0f) return viewBounds_.x > contentBounds_.x ? 1.0f : 0.0f;
    return (viewBounds_.x - contentBounds_.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    const float hidden = contentBounds_.height - viewBounds_.height;
    if (hidden <= 0.0f) return viewBounds_.y > contentBounds_.y ? 1.0f : 0.0f;
    return (viewBounds_.y - contentBounds_.y) / hidden;
}

void ScrollRect::SetNormalized(int axis, float v) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
    // Inverse of the normalized getters: with the view's edge at 0, 100 units hidden and v = 0.5,
    // the content's lower edge belongs at -50. `v` is not clamped, so values outside 0 to 1 place
    // it past an edge.
    const float wantMin = viewBounds_.min()[axis] - v * hidden;
    glm::vec2 p = c->anchoredPosition();
    p[axis] += wantMin - contentBounds_.min()[axis];
    const bool h = horizontal, vv = vertical;
    // Placing by code works on either axis, even one the player cannot drag.
    horizontal = vertical = true;
    SetContentPosition(p);
    horizontal = h;
    vertical = vv;
}

}  // namespace engine::ui
