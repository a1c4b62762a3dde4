/*
 * Keeps one buy button in step with the wallet it pays from. Init and SetPrice store the figures
 * and redraw the labels, IsAffordable weighs them against the live save, and RefreshAffordability,
 * run on enable and in LateUpdate, carries the answer to the engine button. Init may close the
 * button but leaves opening to that refresh, which also gives the sound and the event.
 */
#include "ui/upgrade_button.hpp"

#include <string>

#include "audio/audio_clip_library.hpp"
#include "audio/button_sound_component.hpp"
#include "economy/save_state.hpp"
#include "economy/unit_number.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace Tollerby::Ui {

void UpgradeButton::Init(int32_t newLevel, int32_t newMaxLevel, int64_t price) {
    level = newLevel;
    maxLevel = newMaxLevel;
    SetPrice(price);
    // Widened to 64 bits before adding 1, so the largest int32 level cannot overflow. Level 0
    // shows as "1".
    if (engine::ui::Text* t = levelText.get()) t->SetText(std::to_string(static_cast<int64_t>(level) + 1));
    const bool maxed = IsMaxed();
    for (const auto& o : notMaxIndicators)
        if (o) o->SetActive(!maxed);
    for (const auto& o : maxIndicators)
        if (o) o->SetActive(maxed);
    // A button that can no longer be bought closes at once, so nothing reads it as open before
    // the wallet check after this frame's ticks; opening waits for that check and its sound.
    if (engine::ui::Button* b = button.get(); b && b->interactable() && !IsAffordable())
        b->SetInteractable(false);
}

void UpgradeButton::SetPrice(int64_t price) {
    price_ = price;
    const std::string text = UnitNumber::ToUnitString(price);
    for (const auto& t : priceTexts)
        if (t) t->SetText(text);
}

int64_t UpgradeButton::Wallet() const {
    const SaveState& save = SaveState::Instance();
    return isGold ? save.money : save.gem;
}

bool UpgradeButton::IsAffordable() const {
    // A price equal to the wallet is enough: at level 2 of 3 with price 50, a wallet of 50 passes
    // and 49 fails.
    return level < maxLevel && Wallet() >= price_;
}

void UpgradeButton::Start() {
    sceneObject().AddComponent<Common::ButtonSoundComponent>();
}

void UpgradeButton::OnEnable() {
    RefreshAffordability();
}

void UpgradeButton::LateUpdate() {
    RefreshAffordability();
}

void UpgradeButton::RefreshAffordability() {
    engine::ui::Button* b = button.get();
    if (!b) return;
    const bool affordable = IsAffordable();
    // The button's own state serves as the memory of the last answer, so the sound and event below
    // come once per opening, not every frame.
    if (affordable == b->interactable()) return;
    b->SetInteractable(affordable);
    if (!affordable) return;
    if (auto* sound = Common::AudioClipLibrary::Instance())
        sound->PlaySFX(Common::AudioClipLibrary::SFXType::UI_button_active, false);
    onBecameAffordable.Invoke();
}

}  // namespace Tollerby::Ui
