/*
 * Runs a slider up to full with a coroutine when enabled, then down again over `time` seconds in
 * Update. LayOut follows the slider's value in both phases: it places the markers, shows those the
 * bar has passed and sizes the mask. With manualValue set the slider is left alone here, and the
 * markers still follow it. The codec at the end reads one marker from JSON.
 */
#include "ui/timer_progress.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "ui/appear_ui.hpp"

namespace Tollerby::Ui {

namespace {
// Eases in and out: 0.25 gives 0.15625, and 0.5 stays 0.5.
float SmoothStep01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
}  // namespace

void TimerProgress::Awake() {
    runner_.Bind(*this);
}

void TimerProgress::OnEnable() {
    LayOut();
    if (manualValue) return;
    runner_.Run(Fill());
    if (engine::ui::Slider* bar = slider.get()) bar->SetValue(0.0f);
    // LayOut may just have shown markers for the bar's old value; they start hidden and return as
    // the fill passes them.
    for (Element& e : elements)
        if (AppearUi* o = e.obj.get()) o->SetVisibleImmediate(false);
}

engine::Sequence TimerProgress::Fill() {
    co_await engine::WaitSeconds{afterAppearDelay};
    const engine::Time& clock = world().time();
    float elapsed = 0.0f;
    while (elapsed < increaseDuration) {
        if (engine::ui::Slider* bar = slider.get()) bar->SetValue(SmoothStep01(elapsed / increaseDuration));
        elapsed += clock.deltaTime;
        co_await engine::NextFrame{};
    }
    // The loop stops short of the full value, and a duration of zero skips it altogether.
    if (engine::ui::Slider* bar = slider.get()) bar->SetValue(1.0f);
    // The countdown starts here, so the delay and the fill take nothing from `time`.
    startTime = clock.time;
}

void TimerProgress::Update() {
    engine::ui::Slider* bar = slider.get();
    // Fill owns the slider while it plays. With a time of 10, four seconds after startTime the bar
    // stands at 0.6.
    if (bar && !manualValue && !runner_.IsPlaying() && time > 0.0f)
        bar->SetValue(1.0f - static_cast<float>(world().time().time - startTime) / time);
    LayOut();
}

void TimerProgress::LayOut() {
    const float value = slider ? slider->normalizedValue() : 0.0f;
    for (Element& e : elements) {
        AppearUi* o = e.obj.get();
        if (!o) continue;
        o->SetVisible(e.value < value);
        if (auto* rect = o->sceneObject().GetComponent<engine::ui::RectTransform>()) {
            const glm::vec2 lo = rect->anchorMin(), hi = rect->anchorMax();
            if (lo.x != e.value || hi.x != e.value) rect->SetAnchors({e.value, lo.y}, {e.value, hi.y});
        }
    }
    // The mask hides the bar's part beyond the last marker.
    engine::ui::RectTransform* area = fillArea.get();
    engine::ui::RectTransform* mask = fillMask.get();
    if (area && mask && !elements.empty()) {
        const glm::vec2 size = mask->sizeDelta();
        // An area 300 wide with the last marker at 0.8 gives -240; the list's last element is
        // taken as the furthest.
        const float width = -(area->rect().width * elements.back().value);
        if (size.x != width) mask->SetSizeDelta({width, size.y});
    }
}

}  // namespace Tollerby::Ui

namespace engine {

// Both keys are optional: a missing one leaves that field of `out` as it was, while an unreadable
// one fails the read.
bool FieldCodec<Tollerby::Ui::TimerProgress::Element>::Read(const Json& j,
                                                            Tollerby::Ui::TimerProgress::Element& out,
                                                            FieldContext& ctx, std::string& err) {
    if (!j.is_object()) {
        err = "expected {\"value\": ..., \"obj\": {\"ref\": ...}}";
        return false;
    }
    if (auto it = j.find("value"); it != j.end() && !FieldCodec<float>::Read(*it, out.value, ctx, err))
        return false;
    if (auto it = j.find("obj"); it != j.end())
        return FieldCodec<Ref<Tollerby::Ui::AppearUi>>::Read(*it, out.obj, ctx, err);
    return true;
}

}  // namespace engine
