#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

namespace {
bool IsRootCanvas(const Canvas& c) {
    for (SceneObject* p = c.sceneObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}
}  // namespace

// Bit for bit, so that an answer kept is the one working it out again would give.
bool CanvasScaler::Same(const Asked& a, const Asked& b) {
    auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
    return same(a.screen.x, b.screen.x) && same(a.screen.y, b.screen.y) &&
           same(a.reference.x, b.reference.x) && same(a.reference.y, b.reference.y) &&
           same(a.scaleFactor, b.scaleFactor) && same(a.match, b.match) && a.mode == b.mode;
}

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
    const Asked now{screen, referenceResolution, scaleFactor, matchWidthOrHeight, uiScaleMode};
    if (answered_ && Same(now, asked_)) return answer_;
    float scale = 1.0f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        scale = scaleFactor;
    } else if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) {
        const float lw = std::log2(screen.x / referenceResolution.x);
        const float lh = std::log2(screen.y / referenceResolution.y);
        const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        scale = std::exp2(lw + (lh - lw) * m);
    }
    asked_ = now;
    answer_ = scale;
    answered_ = true;
    return scale;
}

RectTransform* Canvas::rectTransform() const {
    return sceneObject().GetComponent<RectTransform>();
}

void Canvas::Awake() {
    if (!rectTransform()) sceneObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    world().services().canvases().push_back(this);
    // Before the frame's ticks, so hit tests and game code read this frame's layout.
    hook_ = world().AddFrameHook(FramePhase::Input, [this](World&) { Layout(); });
    // Whatever happened while it was off, it places everything once now and asks again what
    // pointers hit.
    laidOut_ = false;
    hits_.Forget();
    Layout();
}

void Canvas::OnDisable() {
    std::erase(world().services().canvases(), this);
    world().RemoveFrameHook(hook_);
    hook_ = 0;
}

void Canvas::Refresh() {
    rect_ = rectTransform();
    scaler_ = sceneObject().GetComponent<CanvasScaler>();
    seenStamp_ = sceneObject().subtreeChangedAt();
    seen_ = true;
}

void Canvas::Layout() {
    // A component coming or going here stamps this object; a canvas above it stamps nothing
    // here, so that is asked each time (a short walk: canvases sit near the top).
    if (!seen_ || seenStamp_ != sceneObject().subtreeChangedAt()) Refresh();
    isRoot_ = IsRootCanvas(*this);
    if (!isRoot_) return;
    const Screen& display = world().services().screen();
    const glm::vec2 screen(float(display.width()), float(display.height()));
    if (scaler_) SetScaleFactor(scaler_->ComputeScale(screen));
    RectTransform* rt = rect_;
    if (!rt) return;
    const float s = scaleFactor_;
    // The root follows the screen and the scale; anything else that moved it is put back.
    bool rootChanged = false;
    const glm::vec2 half(0.5f), size = screen / s;
    if (rt->anchorMin_ != half || rt->anchorMax_ != half || rt->pivot_ != half ||
        rt->anchoredPosition_ != glm::vec2(0.0f) || rt->sizeDelta_ != size) {
        rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = half;
        rt->anchoredPosition_ = glm::vec2(0.0f);
        rt->sizeDelta_ = size;
        ++rt->version_;
        rt->ShapeChanged();
        rootChanged = true;
    }
    Transform& t = transform();
    const glm::vec3 pos(screen * 0.5f, 0.0f);
    if (t.localPosition() != pos) {
        t.PlaceLocalPosition(pos);
        rootChanged = true;
    }
    if (t.localScale() != glm::vec3(s, s, s)) {
        t.SetLocalScale(glm::vec3(s, s, s));
        rootChanged = true;
    }
    // Placing again with nothing changed would move nothing; after objects came, went or moved
    // within the tree, only their branches are placed again.
    const uint64_t stamp = sceneObject().subtreeChangedAt();
    if (!laidOut_ || rootChanged || laidOutVersion_ != world().layoutVersion()) {
        rt->UpdateLayout();
        ++fullLayouts_;
    } else if (laidOutStamp_ != stamp) {
        rt->UpdateChangedLayout();
        ++branchLayouts_;
    } else {
        return;
    }
    laidOutVersion_ = world().layoutVersion();
    laidOutStamp_ = stamp;
    laidOut_ = true;
}

size_t Canvas::CanvasesOf(const World& world, std::span<Canvas*> out) {
    size_t n = 0;
    for (Canvas* c : world.services().canvases()) {
        if (!IsRootCanvas(*c)) continue;
        if (n < out.size()) {
            // Sorted as they come, later ones after equals: a handful of canvases.
            size_t at = n;
            for (; at > 0 && out[at - 1]->sortingOrder > c->sortingOrder; --at) out[at] = out[at - 1];
            out[at] = c;
        }
        ++n;
    }
    return n;
}

std::vector<Canvas*> Canvas::CanvasesOf(const World& world) {
    std::vector<Canvas*> out(world.services().canvases().size());
    out.resize(CanvasesOf(world, out));
    return out;
}

// Root canvases hold separate trees, so the order they are placed in does not matter.
void Canvas::LayoutAll(const World& world) {
    for (Canvas* c : world.services().canvases()) c->Layout();
}

}  // namespace engine::ui
