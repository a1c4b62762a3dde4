#pragma once
// The time-attack quest's marker on the build-progress bar: it stands at the target block
// count, shows the reward and the seconds left, and runs the countdown. When the time is up it
// runs `fail`; when the station's finished blocks reach the target first, `success`. The time
// is tested before the target, so a target reached in the very frame the time runs out loses.
//
// The quest binds itself to `success` and `fail` when it wakes. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "game/single_sequence_runner.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine::anim {
class ClipPlayer;
}
namespace engine::ui {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

namespace Tollerby::Rvs {

class TimeAttackQuestMarker : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    // A slider laid over the build-progress bar; its handle finds the point of a fraction.
    engine::Ref<engine::ui::Slider> positionHelper;
    engine::Ref<engine::ui::RectTransform> target;
    engine::Ref<engine::anim::ClipPlayer> anim;
    std::string appearClip;
    std::string loopClip;
    // Each shows "x{0}" with the reward.
    std::vector<engine::Ref<engine::ui::Text>> amountTexts;
    engine::Ref<engine::ui::Text> leftTime;
    engine::Ref<engine::ui::Image> gaugeFill;

    // ---- run-time ----------------------------------------------------------------------------
    engine::ui::UiEvent<> success;
    engine::ui::UiEvent<> fail;

    // Shows the marker at `targetBlocks` of the station's blocks and starts the countdown of
    // `questSeconds`.
    void Appear(int64_t reward, int32_t targetBlocks, int32_t questSeconds);
    // Moves the marker to `fraction` (0 ... 1) of the bar.
    void SetPosition(float fraction);
    // The time text and the gauge: `current` of `total` seconds left.
    void SetTime(float current, float total);
    // "095": whole seconds (rounded), at least three digits.
    static std::string TimeText(float seconds);

    int32_t targetBlocks() const { return targetBlocks_; }
    bool CountingDown() const { return countdown_.IsPlaying(); }

protected:
    void Awake() override;

private:
    engine::Sequence Countdown(int32_t targetBlocks, float questTime);

    SingleSequenceRunner countdown_;
    int32_t targetBlocks_ = 0;
};

}  // namespace Tollerby::Rvs
