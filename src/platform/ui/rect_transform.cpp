#include "platform/ui/rect_transform.hpp"

#include <glm/mat4x4.hpp>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine::ui {

namespace {
Rect LocalRectFor(glm::vec2 parentSize, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 sizeDelta,
                  glm::vec2 pivot) {
    const glm::vec2 size = parentSize * (aMax - aMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    SceneObject* p = sceneObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::parentRect() const {
    if (const RectTransform* p = parentRectTransform()) return p->rect();
    // A root rectangle lays out against the screen, centred on its own position.
    const Screen& screen = world().services().screen();
    const glm::vec2 s(float(screen.width()), float(screen.height()));
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

Rect RectTransform::rect() const {
    // What the size depends on: this rectangle's and its ancestors' anchors, pivots and sizes
    // (the shape version), which objects are its ancestors and which of them are rectangles (the
    // hierarchy stamp) and, at the top, the screen.
    const World& w = sceneObject().world();
    const Screen& screen = w.services().screen();
    if (rectKnown_ && rectShapeAt_ == w.rectShapeVersion() && rectTreeAt_ == w.hierarchyStamp() &&
        rectScreenWidth_ == screen.width() && rectScreenHeight_ == screen.height())
        return rect_;
    rect_ = ComputeRect();
    rectKnown_ = true;
    rectShapeAt_ = w.rectShapeVersion();
    rectTreeAt_ = w.hierarchyStamp();
    rectScreenWidth_ = screen.width();
    rectScreenHeight_ = screen.height();
    return rect_;
}

Rect RectTransform::ComputeRect() const {
    return RectIn(parentRect().size());
}

Rect RectTransform::RectIn(glm::vec2 parentSize) const {
    return LocalRectFor(parentSize, anchorMin_, anchorMax_, sizeDelta_, pivot_);
}

void RectTransform::ShapeChanged() {
    if (isAttached()) sceneObject().world().BumpRectShapeVersion();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.x, r.y, 0), glm::vec3(r.x, r.y + r.height, 0),
            glm::vec3(r.x + r.width, r.y + r.height, 0), glm::vec3(r.x + r.width, r.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<glm::vec3, 4> c = GetLocalCorners();
    const glm::mat4& m = transform().localToWorldMatrix();
    for (glm::vec3& v : c) v = glm::vec3(m * glm::vec4(v, 1.0f));
    return c;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
    return ContainsScreenPoint(p, rect());
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p, const Rect& r) const {
    const glm::vec3 local = transform().InverseTransformPoint(glm::vec3(p, 0.0f));
    // A little slack for the rounding of the inverse transform, so edges count as inside.
    constexpr float eps = 1e-3f;
    return local.x >= r.x - eps && local.y >= r.y - eps && local.x <= r.x + r.width + eps &&
           local.y <= r.y + r.height + eps;
}

void RectTransform::Place(const Rect& parent) {
    const glm::vec2 anchorRef =
        parent.min() + parent.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    const glm::vec2 p = anchorRef + anchoredPosition_;
    const glm::vec3& cur = transform().localPosition();
    if (cur.x != p.x || cur.y != p.y) transform().PlaceLocalPosition({p.x, p.y, cur.z});
}

void RectTransform::UpdateLayout() {
    if (const RectTransform* p = parentRectTransform()) {
        const Rect parent = p->rect();
        LayoutTree(parent);
        return;
    }
    // Roots keep their own position (a Canvas places its root itself); only the children move.
    LayoutChildren(rect());
}

// Each level's rectangle is handed down rather than asked for again: rect() walks up to the root,
// which made laying out a deep tree cost its size times its depth.
void RectTransform::LayoutTree(const Rect& parent) {
    LayoutChildren(PlaceInLayout(parent));
}

Rect RectTransform::PlaceInLayout(const Rect& parent) {
    // Anyone else who moves this object (an animation, a script) tells the canvases, which
    // then place it back.
    transform().CountMovesIn(world().layoutVersionCounter());
    Place(parent);
    placed_ = true;
    placedAt_ = sceneObject().subtreeChangedAt();
    placedIn_ = parent;
    return LocalRectFor(parent.size(), anchorMin_, anchorMax_, sizeDelta_, pivot_);
}

void RectTransform::LayoutChildren(const Rect& own) {
    const SceneObject& o = sceneObject();
    for (size_t i = 0; i < o.childCount(); ++i)
        if (RectTransform* c = o.child(i)->GetComponent<RectTransform>()) c->LayoutTree(own);
}

void RectTransform::UpdateChangedLayout() {
    if (const RectTransform* p = parentRectTransform()) {
        LayoutChanged(p->rect());
        return;
    }
    LayoutChangedChildren(rect());
}

// A branch whose stamp stayed had nothing placed, taken out, switched or added below it, and
// its own values are placed by its setters at once: in the same parent rectangle it stands
// where a layout would put it. Moves by anyone else bump the world's layout version, which
// makes the canvas place everything.
void RectTransform::LayoutChanged(const Rect& parent) {
    if (placed_ && placedAt_ == sceneObject().subtreeChangedAt() && placedIn_ == parent) return;
    LayoutChangedChildren(PlaceInLayout(parent));
}

void RectTransform::LayoutChangedChildren(const Rect& own) {
    const SceneObject& o = sceneObject();
    for (size_t i = 0; i < o.childCount(); ++i)
        if (RectTransform* c = o.child(i)->GetComponent<RectTransform>()) c->LayoutChanged(own);
}

void RectTransform::Changed(bool) {
    if (live_)
        UpdateLayout();
    else
        NotLiveChanged();
}

// Not placed yet (its object has never been active): the canvas that holds it places it
// when it next lays out, as it does every rectangle below it, active or not.
void RectTransform::NotLiveChanged() {
    if (isAttached()) world().BumpLayoutVersion();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    ++version_;
    anchorMin_ = v;
    ShapeChanged();
    Changed(true);
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    ++version_;
    anchorMax_ = v;
    ShapeChanged();
    Changed(true);
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    ++version_;
    anchorMin_ = min;
    anchorMax_ = max;
    ShapeChanged();
    Changed(true);
}
void RectTransform::SetPivot(glm::vec2 v) {
    ++version_;
    pivot_ = v;
    ShapeChanged();
    Changed(true);
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    ++version_;
    // Only this object moves: children are placed relative to it.
    if (!live_)
        NotLiveChanged();
    else if (parentRectTransform())
        Place(parentRect());
}
void RectTransform::PlacePivotAt(glm::vec2 point) {
    const RectTransform* parent = parentRectTransform();
    if (!parent) {
        transform().SetPosition({point.x, point.y, 0.0f});
        return;
    }
    const Rect r = parent->rect();
    const uint64_t moved = parent->transform().version();
    if (!plane_) plane_ = std::make_unique<PivotPlane>();
    PivotPlane& plane = *plane_;
    // The parent's world matrix changes only with a move of the parent or of something above
    // it, and that bumps the parent's transform version: its matrices and those above were made
    // clean when the plane was worked out, so the first move anywhere above reaches it.
    if (plane.parent.get() != parent || plane.moved != moved || !(plane.rect == r)) {
        // The parent's lower-left and upper-right corners in the world (what GetWorldCorners
        // gives as its first and third) and so the world size of one of its units, per axis.
        const glm::mat4& toWorld = parent->transform().localToWorldMatrix();
        const glm::vec2 lowerLeft(toWorld * glm::vec4(r.x, r.y, 0.0f, 1.0f));
        const glm::vec2 worldSize =
            glm::vec2(toWorld * glm::vec4(r.x + r.width, r.y + r.height, 0.0f, 1.0f)) - lowerLeft;
        const glm::vec2 size = r.size();
        plane.unit = glm::vec2(size.x > 0.0f ? worldSize.x / size.x : 1.0f,
                               size.y > 0.0f ? worldSize.y / size.y : 1.0f);
        plane.lowerLeft = lowerLeft;
        plane.parent.Reset(parent);
        plane.moved = moved;
        plane.rect = r;
    }
    if (anchorMin_ != glm::vec2(0.0f) || anchorMax_ != glm::vec2(0.0f))
        SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // SetAnchoredPosition, with the parent's rectangle already at hand.
    const glm::vec2 v = (point - plane.lowerLeft) / plane.unit;
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    ++version_;
    if (!live_)
        NotLiveChanged();
    else
        Place(r);
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    ++version_;
    ShapeChanged();
    Changed(true);
}
void RectTransform::SetOffsetMin(glm::vec2 v) {
    ++version_;
    const glm::vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
    ShapeChanged();
    Changed(true);
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    ++version_;
    const glm::vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    ShapeChanged();
    Changed(true);
}
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const float parentSize = axis == 0 ? parentRect().width : parentRect().height;
    glm::vec2 sd = sizeDelta_;
    sd[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
    SetSizeDelta(sd);
}

}  // namespace engine::ui
