#pragma once
// A UI rectangle: where a UI object sits inside its parent's rectangle.
//
// The anchors (0..1 of the parent's size) give a reference area in the parent; equal anchors pin
// the rectangle to a point, different ones stretch it with the parent. The pivot (0..1 of its
// own size) is the point that the anchored position places (relative to the anchors' reference
// point) and the point it rotates and scales about. Size = parent size × (anchorMax − anchorMin)
// + sizeDelta. offsetMin/offsetMax are the lower-left and upper-right corners relative to the
// anchors, an equivalent way to set anchoredPosition and sizeDelta.
//
// The rectangle drives the object's Transform: its local position is the pivot's place in the
// parent's rectangle, so the Transform's world space is screen pixels under a screen canvas.
// Setters re-place the object (and its children when the size changes) at once, so world
// corners are always current. Canvases place their whole tree again only when something may
// have moved it otherwise: a parent changed, a component came or went, the screen changed, a
// rectangle not yet placed was set, or someone moved a transform the layout places.

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_kinds.hpp"

namespace engine::ui {

// x, y: lower-left corner; the rectangle spans to x + width, y + height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    static constexpr uint32_t kKind = kinds::kRectTransform;
    using Kinded = RectTransform;
    RectTransform() { AddKind(kKind); }

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    glm::vec2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Sets the size along one axis (0 x, 1 y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Pins the anchors at the parent's lower-left corner and sets the anchored position that
    // puts the pivot on `point`, a point of the world in the parent's plane (a screen pixel
    // under a screen canvas; the parent may be moved and scaled, not turned). A rectangle with
    // no rectangle above it moves its object there instead. For what follows a point across the
    // screen every frame: the parent's rectangle is worked out once for both steps.
    void PlacePivotAt(glm::vec2 point);

    // The rectangle in its own local space (the pivot is the origin). Worked out once and kept
    // until a rectangle's shape, the hierarchy or the screen's size changes anywhere in the world,
    // so asking every frame costs a few comparisons rather than a walk to the root.
    Rect rect() const;
    // The parent's rectangle, in the parent's local space; the screen for a root.
    Rect parentRect() const;
    // Lower-left, upper-left, upper-right, lower-right, in world space (screen pixels on a screen canvas).
    std::array<glm::vec3, 4> GetWorldCorners() const;
    std::array<glm::vec3, 4> GetLocalCorners() const;
    // Whether a screen point lies inside the (possibly rotated) rectangle, edges included.
    bool ContainsScreenPoint(glm::vec2 p) const;
    // The same two for callers that hand rectangles down a tree and keep them: the rectangle it
    // has in a parent rectangle of that size (no look upwards), and whether a screen point lies
    // inside `own`, its rectangle as rect() gives it.
    Rect RectIn(glm::vec2 parentSize) const;
    bool ContainsScreenPoint(glm::vec2 p, const Rect& own) const;
    // The RectTransform of the parent object, or null.
    RectTransform* parentRectTransform() const;

    // Re-places this object from its rectangle, and its descendants; cheap when nothing changed.
    void UpdateLayout();
    // The same, for the branches whose change stamp moved, or whose parent rectangle changed,
    // since a layout last placed them: what a canvas does after objects came, went or moved
    // within its tree.
    void UpdateChangedLayout();

    // Bumped whenever one of its values is set (anchors, pivot, position, size), so a cache of
    // what its rectangle covers knows when to look again; its transform has a version of its own.
    uint64_t version() const { return version_; }

protected:
    void Awake() override { live_ = true; }
    void OnEnable() override { UpdateLayout(); }
    // Rectangles below stop laying out in this one at once, not only once it is freed.
    void OnDestroy() override { ShapeChanged(); }

private:
    friend class Canvas;
    // Anchors, pivot or size set: every kept rectangle is worked out again when next asked.
    void ShapeChanged();
    Rect ComputeRect() const;
    void Changed(bool sizeMayChange);
    void NotLiveChanged();
    void Place(const Rect& parent);
    // Places this object in its parent's rectangle, then its descendants.
    void LayoutTree(const Rect& parent);
    // Places this object in its parent's rectangle for a layout, remembering where; returns its
    // own rectangle, for its children.
    Rect PlaceInLayout(const Rect& parent);
    void LayoutChildren(const Rect& own);
    void LayoutChanged(const Rect& parent);
    void LayoutChangedChildren(const Rect& own);

    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f}, sizeDelta_{100.0f};
    // False while a template sets the authored values, before the component is on its object.
    bool live_ = false;
    uint64_t version_ = 0;
    // The change stamp of its object and the parent rectangle when a layout last placed it and
    // everything below it.
    bool placed_ = false;
    uint64_t placedAt_ = 0;
    Rect placedIn_;
    // rect() as last worked out, and the world's shape version, hierarchy stamp and screen size
    // it was worked out at.
    mutable bool rectKnown_ = false;
    mutable Rect rect_;
    mutable uint64_t rectShapeAt_ = 0;
    mutable uint64_t rectTreeAt_ = 0;
    mutable int rectScreenWidth_ = 0;
    mutable int rectScreenHeight_ = 0;
    // The parent's plane as PlacePivotAt last worked it out (its lower-left corner in the world
    // and the world size of one of its units), with the parent, its transform's version and its
    // rectangle then; made on first use, few rectangles follow a point.
    struct PivotPlane {
        Ref<const RectTransform> parent;
        uint64_t moved = 0;
        Rect rect;
        glm::vec2 lowerLeft{0.0f}, unit{1.0f};
    };
    std::unique_ptr<PivotPlane> plane_;
};

}  // namespace engine::ui
