/*
 * Turns the built share of the current station into an experience level, a bar fill and the choice
 * between bar and claim button. SetFillAmount is the way in: it fills the bar, writes the level
 * and compares it with the claimed level in the save. A click, wired up in Awake, goes to
 * ShowPopup, which prices the reward from the upgrade panel's kinds.
 */
#include "ui/level_up_button.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "building/crew_links.hpp"
#include "building/station.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "journey/station_manager.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "rewards/claim_popup.hpp"
#include "ui/in_game_upgrade_ui.hpp"
#include "ui/text_format.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {

int32_t LevelUpButton::ExpLevelOf(int32_t stationIndex, int32_t done, int32_t count) {
    // Float division on purpose: a station of fewer than four blocks divides by zero, and the
    // infinite (or undefined) ratio then reads as every level reached (or none).
    const float x = static_cast<float>(done) / static_cast<float>(4 * (count / 4));
    // With 3 of 10 blocks the divisor is 8, so x is 0.375 and one level is reached; at station
    // index 2 that gives 2 * 3 + 1 = 7. Blocks beyond the divisor push x above 1 and still give 3.
    const int32_t reached = x > 0.9f ? 3 : x > 0.6f ? 2 : x > 0.3f ? 1 : 0;
    return stationIndex * 3 + reached;
}

// The level across a station change is 0.4 wide: p = 1 gives 0.1 / 0.4 = 0.25, and p = 0 at the
// next station gives 0.25 again, so the bar does not jump. At player level 0 there is no earlier
// part, and p = 0.15 gives 0.5.
float LevelUpButton::ConvertProg2Exp(float p, int32_t playerLevel) {
    if (p > 0.9f) return (p - 0.9f) / 0.4f;
    if (p > 0.6f) return (p - 0.6f) / 0.3f;
    if (p > 0.3f) return (p - 0.3f) / 0.3f;
    return playerLevel != 0 ? (p + 0.1f) / 0.4f : p / 0.3f;
}

float LevelUpButton::ConvertProg2Exp(float progress) const {
    return ConvertProg2Exp(progress, SaveState::Instance().level);
}

int32_t LevelUpButton::GetExpLevel() const {
    const Game* game = Game::Instance;
    const Systems::Station* station = game && game->stations ? game->stations->current.get() : nullptr;
    // Without a station no blocks can be counted, so only the levels of earlier stations remain.
    if (!station) return Systems::StationIndexNow() * 3;
    return ExpLevelOf(Systems::StationIndexNow(), station->DoneCount(), station->Count());
}

int64_t LevelUpButton::CheapestPrice(const std::vector<InGameUpgradeKind>& kinds) {
    int64_t cheapest = CheapestPriceCeiling;
    const SaveState& save = SaveState::Instance();
    for (InGameUpgradeKind kind : kinds)
        cheapest = std::min(cheapest, UpgradeManager::GetPrice(kind, save.inGameUpgrades.Get(kind)));
    return cheapest;
}

void LevelUpButton::Awake() {
    if (engine::ui::Button* b = levelUpBtn.get()) {
        engine::Ref<LevelUpButton> self(this);
        b->onClick.AddListener([self] {
            if (self) self->ShowPopup();
        });
    }
}

void LevelUpButton::ShowPopup() {
    if (LevelClaimPopup* popup = levelUpPopup.get()) popup->Show(3 * GetCheapestPrice());
}

int64_t LevelUpButton::GetCheapestPrice() const {
    const Game* game = Game::Instance;
    const UiManager* hud = game ? game->ui.get() : nullptr;
    const InGameUpgradeUi* panel = hud ? hud->inGameUpgrades.get() : nullptr;
    // With no panel the list is empty and the price is the ceiling, so ShowPopup passes 3000000.
    return CheapestPrice(panel ? panel->InGameKinds() : std::vector<InGameUpgradeKind>{});
}

void LevelUpButton::SetFillAmount(float progress) {
    // An infinite or undefined ratio counts as a finished station, which keeps such values out of
    // the fill.
    const float p = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 1.0f;
    if (engine::ui::Image* fill = levelUpFill.get()) fill->SetFillAmount(ConvertProg2Exp(p));
    SetLevelUpText();
    // With 6 claimed and level 7 reached the button shows; once 7 is claimed, the next call brings
    // the bar back.
    const bool waiting = SaveState::Instance().claimedLevel < GetExpLevel();
    if (expPanel) expPanel->SetActive(!waiting);
    if (levelUpPanel) levelUpPanel->SetActive(waiting);
}

void LevelUpButton::SetLevelUpText() {
    if (engine::ui::Text* t = levelUpText.get()) t->SetText(Format("Lv {0}", {GetExpLevel()}));
}

void LevelUpButton::Update() {
    engine::ui::Button* b = levelUpBtn.get();
    if (!b || !b->sceneObject().activeInHierarchy()) return;
    time += world().time().deltaTime;
    // Swings both ways around 1: a scale of 1.1 runs between 0.9 and 1.1. Time adds up only while
    // the button is visible, so the pulse resumes where it stopped.
    const float s = std::sin(time * 2.0f * speed * std::numbers::pi_v<float>) * (scale - 1.0f) + 1.0f;
    if (scalePivot) scalePivot->transform().SetLocalScale(glm::vec3(s));
}

}  // namespace Tollerby::Ui
