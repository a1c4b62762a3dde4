#pragma once
// The boost popup: its button claims the timed income boost through the reward-offer gate
// (granted at once), adding `increaseAmount` seconds up to `maxAmount` seconds from now, and
// saves the game. Every frame it shows the time left on its slider and in its text, the text
// in `inactiveColor` while no boost runs.
//
// Main thread only.

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "economy/timed_income_boost.hpp"
#include "platform/core/ref.hpp"
#include "ui/popup.hpp"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace Tollerby::Rvs::Ui {

class RvBoostPopup : public Tollerby::Ui::Popup {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::ui::Slider> timeSlider;
    engine::Ref<engine::ui::Text> timeText;
    glm::vec4 activeColor{0.16f, 0.62f, 0.24f, 1.0f};
    glm::vec4 inactiveColor{0.55f, 0.58f, 0.66f, 1.0f};
    int32_t increaseAmount = TimedIncomeBoost::kStepSeconds;
    int32_t maxAmount = TimedIncomeBoost::kCapSeconds;
    std::string adPlacement = "IncomeBoostPopup";

    // Extends the timed boost and saves.
    void Reward();
    // The longest the boost runs from now: `maxAmount`, or the default where the authored step
    // and cap cannot be claimed (a step of 0 or less, or beyond the cap).
    int32_t Cap() const { return Claimable() ? maxAmount : TimedIncomeBoost::kCapSeconds; }
    bool Claimable() const { return increaseAmount > 0 && maxAmount >= increaseAmount; }
    void UpdateTimeText(int32_t seconds);

protected:
    void Start() override;
    void Update() override;

private:
    void Refresh();
};

}  // namespace Tollerby::Rvs::Ui
