#pragma once
// The experience bar of the HUD and its level-up button. Every station has three experience
// levels, reached at 30 %, 60 % and 90 % of its blocks; the level that spans a station change
// covers 0.9..1.0 of one station and 0..0.3 of the next, so the bar runs on across stations
// (on the very first station that level starts at 0). While a reached level is unclaimed the
// bar gives way to a pulsing button that opens the level reward popup.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "economy/kinds.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace Tollerby::Ui {

class LevelClaimPopup;

class LevelUpButton : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Button> levelUpBtn;
    engine::Ref<engine::SceneObject> scalePivot;
    engine::Ref<engine::ui::Image> levelUpFill;
    engine::Ref<engine::SceneObject> expPanel;
    engine::Ref<engine::SceneObject> levelUpPanel;
    engine::Ref<engine::ui::Text> levelUpText;
    engine::Ref<LevelClaimPopup> levelUpPopup;
    float scale = 1.1f;  // peak of the pulse; 1 is none
    float speed = 1.0f;  // pulses per second

    // ---- run-time ----------------------------------------------------------------------------
    float time = 0.0f;

    // Opens the level reward popup with three times the cheapest next crew upgrade.
    void ShowPopup();
    // The cheapest next level of the crew upgrades the upgrade panel holds.
    int64_t GetCheapestPrice() const;
    // Quarter ratio of the current station's build, as the progress bar reports it.
    void SetFillAmount(float progress);
    void SetLevelUpText();
    // The experience level of the current station's progress.
    int32_t GetExpLevel() const;
    int32_t expLevel() const { return GetExpLevel(); }
    // The fill within the current level at the saved player level.
    float ConvertProg2Exp(float progress) const;

    // ---- the arithmetic, for any station -----------------------------------------------------
    // stationIndex * 3 + the levels reached with `done` of `count` blocks (measured against the
    // count rounded down to a multiple of four, like the quarter points).
    static int32_t ExpLevelOf(int32_t stationIndex, int32_t done, int32_t count);
    static float ConvertProg2Exp(float progress, int32_t playerLevel);
    // The cheapest next level of `kinds` (maxed and held-back ones count too), never above 1000000.
    static int64_t CheapestPrice(const std::vector<InGameUpgradeKind>& kinds);
    static constexpr int64_t CheapestPriceCeiling = 1000000;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Tollerby::Ui
