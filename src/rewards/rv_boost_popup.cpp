/*
 * Extends the timed income boost by one step for each rewarded ad watched, and shows the time left
 * as a slider and a text. Start binds the button, a successful ad leads to Reward, and Refresh
 * redraws from TimedIncomeBoost, so the popup keeps no time of its own.
 */
#include "rewards/rv_boost_popup.hpp"

#include "economy/save_state.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "rewards/boost_time_text.hpp"
#include "services/ad.hpp"

namespace Tollerby::Rvs::Ui {

void RvBoostPopup::Start() {
    if (!Claimable()) {
        engine::log::Warn(
            "RvBoostPopup '{}': a step of {} s up to {} s cannot be claimed; {} s up to {} s are",
            sceneObject().name(), increaseAmount, maxAmount, TimedIncomeBoost::kStepSeconds,
            TimedIncomeBoost::kCapSeconds);
        // Both values are replaced together, so the step and the cap stay a matching pair.
        increaseAmount = TimedIncomeBoost::kStepSeconds;
        maxAmount = TimedIncomeBoost::kCapSeconds;
    }
    if (engine::ui::Button* b = button.get()) {
        // Clears earlier listeners, so one press asks for one ad.
        b->onClick.RemoveAllListeners();
        engine::Ref<RvBoostPopup> self(this);
        b->onClick.AddListener([self] {
            if (!self) return;
            const std::string placement = self->adPlacement;
            Ad::TryShowRewarded(placement, [self](bool success) {
                // The popup may be gone by the time the ad ends, so `self` is tested again.
                if (success && self) self->Reward();
            });
        });
    }
    Refresh();
}

void RvBoostPopup::Reward() {
    TimedIncomeBoost::Extend(increaseAmount, maxAmount);
    // Saved after Extend, so the save includes the added time.
    SaveState::SaveInstance();
    Refresh();
}

void RvBoostPopup::Update() {
    Refresh();
}

void RvBoostPopup::Refresh() {
    const int32_t remaining = TimedIncomeBoost::Remaining();
    // 900 s left of a 3600 s maximum fills a quarter. Setting it without notifying keeps this
    // redraw from firing the slider's change listeners.
    if (engine::ui::Slider* slider = timeSlider.get())
        slider->SetValueWithoutNotify(remaining > 0 && maxAmount > 0
                                          ? static_cast<float>(remaining) / static_cast<float>(maxAmount)
                                          : 0.0f);
    UpdateTimeText(remaining);
}

void RvBoostPopup::UpdateTimeText(int32_t seconds) {
    engine::ui::Text* text = timeText.get();
    if (!text) return;
    text->SetText(BoostTimeText(seconds));
    text->color = seconds <= 0 ? inactiveColor : activeColor;
}

}  // namespace Tollerby::Rvs::Ui
