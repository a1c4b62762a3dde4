#pragma once
// A reward offer on screen: a pulsing button with a countdown ring. Pressing it asks the
// reward-offer gate (granted at once) and runs `reward`; when the ring has run out it runs
// `timeout` and hides. Both send the offer's analytics event, true when taken, false when not.
//
// The component sits on the offer's place, which stays active; `button` is the pressable part
// it shows and hides, so the place keeps running (and keeps its run indicator on screen) while
// the offer is hidden. The actions of an offer bind themselves into `reward` when they wake
// (IncomeBoostAssign, SpeedBoostAssign, BonusMoneyAssign, ButtonGameAnchor); the scheduler
// (RvManager) adds its own listeners after them when it starts, so the bound action always runs
// first and the scheduler's hide-and-reschedule second.
//
// Main thread only.

#include <string>

#include "building/crew_interfaces.hpp"
#include "platform/core/component.hpp"
#include "platform/core/component_census.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace Tollerby::Rvs::Ui {

// A special builder's run sees its offer as an IRunOffer (building/crew_interfaces.hpp). Counted
// (platform/core/component_census.hpp): the autoplay looks for the shown ones every frame.
class ScalingRewardButton : public engine::Component,
                            public Systems::IRunOffer,
                            public engine::Census<ScalingRewardButton> {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Button> button;
    // The countdown ring: full when shown, empty when the offer runs out.
    engine::Ref<engine::ui::Image> progressFill;
    // The part that pulses.
    engine::Ref<engine::ui::RectTransform> scalePivot;
    // Peak scale of the pulse, and pulses per second.
    float scale = 1.1f;
    float speed = 1.0f;
    // Seconds the offer stays up.
    float appearDuration = 10.0f;
    // The placement asked of the gate, and the one named in analytics.
    std::string adPlacement = "Offer";
    std::string eventPlacement = "Offer";
    // Shown while the reward runs (a boost, a special builder), with its bar draining.
    engine::Ref<engine::SceneObject> runIndicator;
    engine::Ref<engine::ui::Image> runProgressBar;

    // ---- run-time ----------------------------------------------------------------------------
    engine::ui::UiEvent<> reward;
    engine::ui::UiEvent<> timeout;
    // This offer may be scheduled; off while its reward runs.
    bool activatable = true;
    // Seconds since the offer was last shown.
    float time = 0.0f;

    void Show();
    void Hide();
    bool IsShown() const;
    // The offer taken: its actions, then the event with true.
    void Reward();
    // The offer run out: the timeout listeners, the event with false, then hidden.
    void Timeout();
    // The progress of the running reward, 0 to 1: the indicator shows only strictly between.
    void SetRunProgress(float value) override;
    void SetActivatable(bool value) override { activatable = value; }
    float runProgress() const { return runProgress_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Press();
    // Puts the pulse and the ring where they are at `time`.
    void Pose();

    float runProgress_ = 0.0f;
    engine::ui::UiEvent<>::ListenerId pressListener_ = 0;
};

}  // namespace Tollerby::Rvs::Ui
