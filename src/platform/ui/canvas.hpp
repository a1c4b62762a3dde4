#pragma once
// A screen canvas: the root of a UI tree, covering the whole screen.
//
// The canvas object's RectTransform is sized to the screen divided by the scale factor and
// placed so that world space under it is screen pixels (origin at the bottom left). Canvases
// draw in ascending sortingOrder; within a canvas, children draw after their parent and in
// child order, so later siblings are on top.

#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/hit_cache.hpp"
#include "platform/ui/ui_kinds.hpp"

namespace engine::ui {

class RectTransform;
class CanvasScaler;

class Canvas : public Component {
public:
    static constexpr uint32_t kKind = kinds::kCanvas;
    using Kinded = Canvas;
    Canvas() { AddKind(kKind); }

    int sortingOrder = 0;

    // Canvas units → screen pixels; set by a CanvasScaler on the same object, else 1.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s > 0.0f ? s : 1.0f; }
    // Pixels per canvas unit (the same as the scale factor on a screen canvas).
    float pixelSize() const { return scaleFactor_; }

    // Sizes the root to the screen and places the whole tree, unless nothing it reads has
    // changed since it last did (see World::layoutVersion); when only objects in the tree came,
    // went or moved between parents, it places their branches alone. Called before input, by the
    // event system and before drawing; call it after moving things if you need corners at once.
    void Layout();
    // How many times Layout placed the whole tree, and how many times only changed branches;
    // for tests and profiles.
    uint64_t fullLayouts() const { return fullLayouts_; }
    uint64_t branchLayouts() const { return branchLayouts_; }

    RectTransform* rectTransform() const;

    // Every enabled root canvas of a world, in drawing order (sortingOrder, then enable order).
    static std::vector<Canvas*> CanvasesOf(const World& world);
    // The same into `out`, for a caller asking every frame that keeps a buffer of its own: returns
    // how many there are; what `out` holds is the list only when they all fit.
    static size_t CanvasesOf(const World& world, std::span<Canvas*> out);
    // Lays out every canvas of the world.
    static void LayoutAll(const World& world);

    // The topmost graphic catching pointers at a screen point in this canvas's tree, or null;
    // remembered while nothing that could change it changes (see hit_cache.hpp).
    Graphic* HitAt(glm::vec2 screenPoint) { return hits_.Hit(sceneObject(), screenPoint); }
    // Drops what HitAt remembers; for a graphic that starts or stops catching pointers.
    void ForgetHits() { hits_.Forget(); }
    const HitCache& hitCache() const { return hits_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Its root rectangle and scaler, as of its object's stamp `seenStamp_`.
    void Refresh();

    float scaleFactor_ = 1.0f;
    int hook_ = 0;
    uint64_t seenStamp_ = 0;
    uint64_t laidOutVersion_ = 0;
    uint64_t laidOutStamp_ = 0;
    uint64_t fullLayouts_ = 0, branchLayouts_ = 0;
    bool seen_ = false;
    bool laidOut_ = false;
    bool isRoot_ = false;
    RectTransform* rect_ = nullptr;
    const CanvasScaler* scaler_ = nullptr;
    HitCache hits_;
};

// Sets the canvas scale factor from the screen size.
class CanvasScaler : public Component {
public:
    // Looked for up the tree by whatever places things in screen pixels (a flying reward).
    static constexpr uint32_t kKind = kinds::kCanvasScaler;
    using Kinded = CanvasScaler;
    CanvasScaler() { AddKind(kKind); }

    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0 matches the width, 1 the height, in between a logarithmic blend of both.
    float matchWidthOrHeight = 0.5f;

    // The scale factor this scaler asks for at a screen size.
    float ComputeScale(glm::vec2 screen) const;

private:
    // What the last answer was worked out from, and the answer: asked at every layout, twice a
    // frame, it is worked out again only when one of them changed.
    struct Asked {
        glm::vec2 screen, reference;
        float scaleFactor, match;
        ScaleMode mode;
    };
    static bool Same(const Asked& a, const Asked& b);
    mutable Asked asked_{};
    mutable float answer_ = 0.0f;
    mutable bool answered_ = false;
};

// Fades and gates a subtree: alpha multiplies into every graphic below; with interactable
// false the selectables below ignore input; with blocksRaycasts false the subtree is not hit.
class CanvasGroup : public Component {
public:
    static constexpr uint32_t kKind = kinds::kCanvasGroup;
    using Kinded = CanvasGroup;
    CanvasGroup() { AddKind(kKind); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the graphics below it (not its own) and their hit tests to its rectangle.
class RectMask : public Component {
public:
    static constexpr uint32_t kKind = kinds::kRectMask;
    using Kinded = RectMask;
    RectMask() { AddKind(kKind); }
};

}  // namespace engine::ui
