#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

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

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float lw = std::log2(screen.x / referenceResolution.x);
    const float lh = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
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
    Layout();
}

void Canvas::OnDisable() {
    std::erase(world().services().canvases(), this);
    world().RemoveFrameHook(hook_);
    hook_ = 0;
}

void Canvas::Layout() {
    if (!IsRootCanvas(*this)) return;
    const Screen& display = world().services().screen();
    const glm::vec2 screen(float(display.width()), float(display.height()));
    if (const CanvasScaler* scaler = sceneObject().GetComponent<CanvasScaler>())
        SetScaleFactor(scaler->ComputeScale(screen));
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float s = scaleFactor_;
    rt->anchorMin_ = rt->anchorMax_ = rt->pivot_ = glm::vec2(0.5f);
    rt->anchoredPosition_ = glm::vec2(0.0f);
    rt->sizeDelta_ = screen / s;
    Transform& t = transform();
    const glm::vec3 pos(screen * 0.5f, 0.0f);
    if (t.localPosition() != pos) t.SetLocalPosition(pos);
    if (t.localScale() != glm::vec3(s, s, s)) t.SetLocalScale(glm::vec3(s, s, s));
    rt->UpdateLayout();
}

std::vector<Canvas*> Canvas::CanvasesOf(const World& world) {
    std::vector<Canvas*> out;
    for (Canvas* c : world.services().canvases())
        if (IsRootCanvas(*c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::LayoutAll(const World& world) {
    for (Canvas* c : CanvasesOf(world)) c->Layout();
}

}  // namespace engine::ui
