#pragma once
// A countdown bar with markers along it. When it is shown it waits `afterAppearDelay`, fills
// with an ease over `increaseDuration`, then empties linearly over `time`; each marker pops in
// while the bar is past it and pops out when the bar falls below it. With `manualValue` another
// component drives the bar and only the markers follow it.

#include <vector>

#include "game/single_sequence_runner.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::ui {
class RectTransform;
class Slider;
}  // namespace engine::ui

namespace Tollerby::Ui {

class AppearUi;

class TimerProgress : public engine::Component {
public:
    struct Element {
        float value = 0.0f;  // place along the bar, 0..1
        engine::Ref<AppearUi> obj;
    };

    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Slider> slider;
    std::vector<Element> elements;  // ascending `value`
    engine::Ref<engine::ui::RectTransform> fillArea;
    engine::Ref<engine::ui::RectTransform> fillMask;
    bool manualValue = false;
    float time = 30.0f;
    float afterAppearDelay = 0.3f;
    float increaseDuration = 0.5f;

    // ---- run-time ----------------------------------------------------------------------------
    double startTime = 0.0;

    bool isFilling() const { return runner_.IsPlaying(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Sequence Fill();
    void LayOut();
    SingleSequenceRunner runner_;
};

}  // namespace Tollerby::Ui

namespace engine {
template <>
struct FieldCodec<Tollerby::Ui::TimerProgress::Element> {
    static bool Read(const Json& j, Tollerby::Ui::TimerProgress::Element& out, FieldContext& ctx,
                     std::string& err);
};
}  // namespace engine
