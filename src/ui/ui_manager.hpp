#pragma once
// The controller of the heads-up display. It sits on the UI canvas, registers itself as
// Game::ui when it starts and is the door through which the game cycle, the build loop, the
// package deposit, the supporters and the reward popups put things on screen: the in-game
// panels, the build-progress bar and its three quarter points, the package indicator over the
// train, the flying money and crystals (paid when they reach the counters), the upgrade
// purchases, the one-time unlock popups of the two upgrade wagons and the daily VIP gift.
//
// Every field is authored; the manager keeps no state of its own (whether a popup is open is
// its object's active state). A field the HUD lacks is named once in the log when the manager
// starts, and every operation that needs it is skipped.
//
// Main thread only.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <utility>
#include <vector>

#include "building/crew_links.hpp"
#include "economy/kinds.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class ObjectPool;
class SceneObject;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
class Slider;
class Text;
}  // namespace engine::ui

namespace Tollerby {

namespace Ui {
class AppearUi;
class BuildClaimPopup;
class ButtonTutorial;
class CashPanel;
class ClaimPopup;
class FixTutorial;
class InfoPopup;
class InGameUpgradeUi;
class LevelUpButton;
class LockTabControl;
class PackageStatus;
class Popup;
class UpgradeButton;
class WorldMapPopup;
}  // namespace Ui
namespace Rvs {
class TimeAttackQuest;
namespace Ui {
class RvBoostPopup;
}
}  // namespace Rvs

class UiManager : public engine::Component, public Systems::IBuildHud {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::RectTransform> canvas;
    engine::Ref<Ui::CashPanel> cashPanel;
    engine::Ref<Ui::ClaimPopup> offlineEarnPopup;
    engine::Ref<Ui::InGameUpgradeUi> inGameUpgrades;
    engine::Ref<Ui::AppearUi> inGame;
    engine::Ref<Ui::Popup> workshopUnlock;
    engine::Ref<Ui::Popup> labUnlock;
    engine::Ref<Ui::BuildClaimPopup> buildClaimPopup;
    engine::Ref<Ui::WorldMapPopup> worldMap;
    engine::Ref<Ui::LockTabControl> inGameUpgradeTab;
    engine::Ref<engine::ui::Text> inGameLockPageText;
    engine::Ref<engine::ui::Text> lockPageText;
    // {0}: levels still missing before the selected tab opens.
    std::string lockPageFormat = "{0}";
    engine::Ref<engine::ui::Button> stopBtn;
    engine::Ref<engine::ui::Button> packageSpawnBtn;
    engine::Ref<engine::ui::Button> changeTrainBtn;
    engine::Ref<Ui::AppearUi> buildProgress;
    engine::Ref<engine::ui::Slider> buildProgressFill;
    engine::Ref<engine::ui::Text> buildProgressText;
    // {0}: blocks built, {1}: blocks of the station.
    std::string buildProgressFormat = "{0}/{1}";
    engine::Ref<Ui::LevelUpButton> levelUpBtn;
    engine::Ref<Ui::PackageStatus> packageStatus;
    engine::Ref<Rvs::TimeAttackQuest> timeAttackQuest;
    // The markers on the progress bar at 25 %, 50 % and 75 %.
    std::vector<engine::Ref<engine::SceneObject>> progressRewards;
    // What a marker leaves behind as it fades when its quarter is reached.
    engine::TemplateRef progressRewardFadeTemplate;
    engine::TemplateRef floatMoneyTemplate;
    engine::Ref<engine::ui::RectTransform> floatMoneyRoot;
    engine::Ref<engine::ui::RectTransform> floatMoneyDest;
    engine::TemplateRef floatGemTemplate;
    engine::Ref<engine::ui::RectTransform> floatGemRoot;
    engine::Ref<engine::ui::RectTransform> floatGemDest;
    engine::Ref<Ui::ButtonTutorial> buttonTutorial;
    engine::Ref<Ui::FixTutorial> fixTutorial;
    engine::Ref<Ui::Popup> RateUsPopup;
    engine::Ref<Ui::Popup> settingPopup;
    // Tells the player what could not be done (a page or mail that did not open).
    engine::Ref<Ui::InfoPopup> infoPopup;
    engine::Ref<engine::SceneObject> vipCrystalBtn;
    // The timed income boost's popup: its authored cap also holds a saved boost at start.
    engine::Ref<Rvs::Ui::RvBoostPopup> rvBoostPopup;

    // ---- panels ------------------------------------------------------------------------------
    void SetInGameUiVisible(bool isVisible);
    void SetStopButtonVisible(bool isVisible);
    void LoadUpgrades();
    void UpdateTab();
    // The first time the lab's tab is open with the panel on screen, the game stands still
    // under a highlight on that tab until the player presses it (once per saved game).
    void ShowNewTabTutorial();
    void UpdateProgRewardIcon();
    // The tabs open now: 1 (only the first) until the lab opened, 3 once the workshop opened, else 2.
    static int32_t LockIndex();
    // Levels still missing before tab `selected` opens at `level` (−1 for a tab that is always open).
    static int32_t MissingLevels(int32_t selected, int32_t level);
    // The tab the upgrade panel shows now (0 while there is no tab control).
    int32_t SelectedTab() const;

    // ---- build progress (the build loop and the deposit) -----------------------------------------
    void SetBuildProgress(int32_t current, int32_t max) override;
    void ShowBuildProgress(int32_t current, int32_t max) override;
    void SetPackageStatus(int32_t current, int32_t max) override;
    // current / (4 × (max div 4)): exactly 0.25, 0.5 and 0.75 at the quarter points; not finite
    // for a station of fewer than four blocks.
    static float QuarterRatio(int32_t current, int32_t max);
    // The bar, its text, the markers and the level-up fill; the reward of a quarter landed on
    // exactly only with `grantQuarter`.
    void UpdateBuildProgress(int32_t current, int32_t max, bool grantQuarter);
    void UpdateProgRewardMarker(float ratio);
    // Where the package indicator of `size` goes on a canvas of `canvasSize` for the train's
    // viewport point: over the train, held inside the canvas.
    static glm::vec2 IndicatorPosition(glm::vec3 viewport, glm::vec2 canvasSize, glm::vec2 size);
    void DisappearProgRewardMarker(float ratio);

    // ---- purchases ---------------------------------------------------------------------------
    bool TryPurchase(Ui::UpgradeButton& btn);
    bool TryUpgrade(UpgradeKind kind, Ui::UpgradeButton& btn);
    bool TryUpgrade(InGameUpgradeKind kind, Ui::UpgradeButton& btn);
    bool TryUpgrade(SupporterKind kind, Ui::UpgradeButton& btn);
    bool TryUpgradeSup(SupporterKind kind, Ui::UpgradeButton& btn);
    void AddSupporter(SupporterKind kind);
    void NewSupportSFX(SupporterKind kind);

    // ---- flying rewards ----------------------------------------------------------------------
    void SpawnMoney(const glm::vec3& worldPosition, int64_t amount) override;
    void SpawnGem(const glm::vec3& worldPosition, int64_t amount);
    void SpawnMoneyAtScreen(glm::vec2 screen, int64_t amount, engine::SceneObject* dest = nullptr,
                            engine::ui::RectTransform* root = nullptr);
    void SpawnGemAtScreen(glm::vec2 screen, int64_t amount, engine::SceneObject* dest = nullptr,
                          engine::ui::RectTransform* root = nullptr);

    // ---- popups and the rest -----------------------------------------------------------------
    void ShowRateUsPopup();
    void ShowAppearUi(Ui::Popup& popup);
    void HideAppearUi(Ui::Popup& popup);
    void CheckVipCrystal();
    void TryGetVipCrystal();
    void TryRestoreUpgrades();
    int DpToPixel(float dp) const;
    void SetSafeRectOffset(float topBottom, float leftRight);

    // The wagon unlock popups (part of LoadUpgrades).
    void TryShowWagonUnlockPopup();
    void UpdateUpgradeWagon();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ReportMissingFields() const;
    void PlacePackageIndicator();
    // Re-applies the levels to the world; the HUD refreshes its panel from there.
    void ApplyUpgrades();
    // Flies a reward of that kind from `screen` to `dest`; false when the HUD cannot make one.
    // Rewards flying to the HUD's own layers are kept in `pool` (made on first use) for reuse.
    template <class Reward>
    bool Launch(const engine::TemplateRef& tmpl, engine::ui::RectTransform* parent, engine::SceneObject* dest,
                glm::vec2 screen, int64_t amount, engine::Ref<engine::ObjectPool>* pool);

    // The count last reported (done, of): a quarter is granted when a build reaches it; the same
    // count reported again (a tap that finds no block left to complete, a piece of scenery
    // cleared while the count stands on a quarter) is shown and not granted twice.
    std::pair<int32_t, int32_t> lastProgress_{-1, -1};
    engine::Ref<engine::ObjectPool> moneyPool_;
    engine::Ref<engine::ObjectPool> gemPool_;
    // What the package indicator's place was worked out from, and that place: the same inputs
    // give it again without projecting through the camera. Floats only, so no padding.
    struct IndicatorInputs {
        glm::vec3 point{0.0f}, eye{0.0f};  // the train's point, the camera's position
        glm::vec4 turn{0.0f};              // the camera's rotation
        glm::vec4 lens{0.0f};              // orthographic size, field of view, near, far
        float orthographic = 0.0f, aspect = 0.0f;
        glm::vec2 canvasSize{0.0f}, size{0.0f};
    };
    IndicatorInputs indicatorInputs_;
    glm::vec2 indicatorAt_{0.0f};
    bool indicatorKnown_ = false;
};

}  // namespace Tollerby
