#pragma once
// One buy button of the upgrade panel: its level, its maximum and its price, the labels that
// show them, and whether it can be pressed. The button is interactable exactly while it is below
// its maximum and the wallet it pays from (money, or crystals when not `isGold`) holds the
// price; a maximum of -1 marks a button held back (by the tutorial), which then shows its
// maximum indicators and never opens.
//
// Affordability is checked once when the button is enabled and then every frame after the
// frame's ticks: one 64-bit compare, and the engine is touched only when the answer changes.
// When the answer turns to yes, the button plays the "button active" sound and fires
// `onBecameAffordable` (the panel uses it to move the tutorial's highlight).
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Tollerby::Ui {

class UpgradeButton : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Button> button;
    // Optional: shows level + 1.
    engine::Ref<engine::ui::Text> levelText;
    std::vector<engine::Ref<engine::ui::Text>> priceTexts;
    std::vector<engine::Ref<engine::SceneObject>> notMaxIndicators;
    std::vector<engine::Ref<engine::SceneObject>> maxIndicators;
    // Paid in money when true, in crystals when false.
    bool isGold = true;

    // ---- run-time ----------------------------------------------------------------------------
    int32_t level = 0;
    // -1: held back.
    int32_t maxLevel = 0;
    engine::ui::UiEvent<> onBecameAffordable;

    // Stores the level, maximum and price and redraws every label and indicator.
    void Init(int32_t newLevel, int32_t newMaxLevel, int64_t price);
    int64_t Price() const { return price_; }
    // Writes the short price text into every price label.
    void SetPrice(int64_t price);
    bool IsMaxed() const { return level >= maxLevel; }
    // Below the maximum and the wallet holds the price.
    bool IsAffordable() const;
    // What the wallet this button pays from holds now.
    int64_t Wallet() const;

protected:
    // Every press of the button plays the click sound.
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void RefreshAffordability();

    int64_t price_ = 0;
};

}  // namespace Tollerby::Ui
