/*
 * Pays out an offered amount as a stream of coins, one per frame, then hides the popup. Show sets
 * the amount and opens the popup for one claim; a button press, or a successful ad, starts a
 * sequence that sets `claimed`, streams the coins while the text counts down, waits and hides. The
 * ad path multiplies the amount and pulses the text first. The level variant also counts claimed
 * levels, and the build variant pays gems and moves the save record to the next level once its
 * stream is over.
 */
#include "rewards/claim_popup.hpp"

#include <algorithm>
#include <limits>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/unit_number.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/log.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "rewards/coin_stream.hpp"
#include "services/ad.hpp"
#include "services/events.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {

// Eases from 0 to 1 with a flat start and end; input outside that range is clamped. For example,
// 0.25 gives 0.0625 * 2.5 = 0.15625.
float SmoothStep01(float x) {
    const float t = std::clamp(x, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

namespace {

UiManager* Hud() {
    Game* game = Game::Instance;
    return game ? game->ui.get() : nullptr;
}

engine::ui::RectTransform* RectOf(const engine::Ref<engine::SceneObject>& o) {
    return o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
}

void SetTextScale(engine::ui::Text* text, float scale) {
    if (text) text->sceneObject().transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

}  // namespace

// ---- ClaimPopup ---------------------------------------------------------------------------------

void ClaimPopup::Awake() {
    engine::Ref<ClaimPopup> self(this);
    if (engine::ui::Button* b = claimButton.get())
        b->onClick.AddListener([self] {
            if (ClaimPopup* p = self.get()) p->Claim();
        });
    if (engine::ui::Button* b = adClaimButton.get())
        b->onClick.AddListener([self] {
            if (ClaimPopup* p = self.get()) p->AdClaim();
        });
}

void ClaimPopup::Show(int64_t amount) {
    if (amount < 0) {
        engine::log::Error("{}: a claim of {} was offered; it pays nothing", sceneObject().name(), amount);
        amount = 0;
    }
    // A sequence left from an earlier claim would go on spawning coins and then hide the popup
    // just opened.
    StopSequence(claimSequence);
    reward = amount;
    SetAmountText(amount);
    // A pulse stopped halfway leaves the text enlarged, so the scale is put back here.
    SetTextScale(amountText.get(), 1.0f);
    claimed = false;
    Popup::Show();
}

void ClaimPopup::Claim() {
    if (claimed) return;
    ClaimInternal();
}

void ClaimPopup::AdClaim() {
    if (claimed) return;
    // The answer can arrive after the popup is gone, so the callback holds a Ref and tests it
    // instead of capturing `this`.
    engine::Ref<ClaimPopup> self(this);
    Ad::TryShowRewarded(adRewardPlacement, [self](bool success) {
        if (ClaimPopup* p = self.get()) p->AdClaimInternal(success);
    });
}

void ClaimPopup::ClaimInternal() {
    claimSequence = StartSequence(ClaimSequence(false));
}

void ClaimPopup::AdClaimInternal(bool succeed) {
    // The offer may answer late; a claim taken meanwhile has already paid.
    if (!succeed || claimed) return;
    claimSequence = StartSequence(ClaimSequence(true));
}

void ClaimPopup::SetAmountText(int64_t amount) {
    if (engine::ui::Text* t = amountText.get()) t->SetText(UnitNumber::ToGroupedString(amount));
}

// Tests by division before multiplying, so a product too large for int64_t becomes the maximum
// instead of overflowing: 100 times 3 gives 300, while with a multiplier of 2 anything above half
// the maximum is capped. A negative multiplier counts as 0, which skips the division. The test
// relies on `reward` not being negative, which Show ensures.
int64_t ClaimPopup::AdAmount() const {
    const int64_t m = std::max<int32_t>(adMultiplier, 0);
    if (m != 0 && reward > std::numeric_limits<int64_t>::max() / m)
        return std::numeric_limits<int64_t>::max();
    return reward * m;
}

// Switches the ad button's object back on whenever something has turned it off, so hiding it
// elsewhere does not last past this call.
void ClaimPopup::LateUpdate() {
    if (engine::ui::Button* b = adClaimButton.get(); b && !b->sceneObject().activeSelf())
        b->sceneObject().SetActive(true);
}

glm::vec2 ClaimPopup::SourceScreenPoint() const {
    // Under a screen canvas a UI object's world position is its screen point.
    const engine::SceneObject* from = goldSrc ? goldSrc.get() : &sceneObject();
    const glm::vec3 p = from->transform().position();
    return {p.x, p.y};
}

void ClaimPopup::SpawnCoin(int64_t amount) {
    if (UiManager* hud = Hud()) {
        hud->SpawnMoneyAtScreen(SourceScreenPoint(), amount, goldDest.get(), RectOf(goldRoot));
        return;
    }
    // No HUD to fly to: the money is credited at once rather than lost.
    Manager::MoneyIncome(amount);
}

// Grows the text to `textScale`, swaps in the new amount at the peak, then shrinks it back to 1.
// With a duration of 0 neither loop runs, so nothing is divided by 0 and the new amount still
// appears.
engine::Sequence ClaimPopup::PulseAmount(int64_t amount) {
    const float duration = std::max(textScaleDuration, 0.0f);
    for (float t = 0.0f; t < duration; t += world().time().deltaTime) {
        SetTextScale(amountText.get(), 1.0f + (textScale - 1.0f) * SmoothStep01(t / duration));
        co_await engine::NextFrame{};
    }
    SetTextScale(amountText.get(), textScale);
    SetAmountText(amount);
    for (float t = 0.0f; t < duration; t += world().time().deltaTime) {
        SetTextScale(amountText.get(), textScale + (1.0f - textScale) * SmoothStep01(t / duration));
        co_await engine::NextFrame{};
    }
    SetTextScale(amountText.get(), 1.0f);
}

engine::Sequence ClaimPopup::CoinStreamOf(int64_t amount) {
    Rvs::CoinStream stream(amount, totalCoinCount);
    while (!stream.Done()) {
        SpawnCoin(stream.Next());
        // Shows what is still to be paid, so the number falls as the coins leave.
        SetAmountText(stream.Left());
        co_await engine::NextFrame{};
    }
}

engine::Sequence ClaimPopup::ClaimSequence(bool ad) {
    // Set before the first wait, so that further presses and late ad answers are refused while the
    // coins fly.
    claimed = true;
    const int64_t amount = ad ? AdAmount() : reward;
    Events::ClaimReward(eventPlacement, ad);
    if (ad) co_await PulseAmount(amount);
    co_await CoinStreamOf(amount);
    co_await engine::WaitSeconds{afterLastCoinDuration};
    Hide();
}

// ---- LevelClaimPopup ----------------------------------------------------------------------------

void LevelClaimPopup::ClaimInternal() {
    if (claimed) return;
    ClaimPopup::ClaimInternal();
    SaveState::Instance().claimedLevel += 1;
}

void LevelClaimPopup::AdClaimInternal(bool succeed) {
    // Repeats the base's test because the base returns without a sign when it refuses; the level
    // would then be counted for a claim that never started.
    if (!succeed || claimed) return;
    ClaimPopup::AdClaimInternal(true);
    SaveState::Instance().claimedLevel += 1;
}

// ---- BuildClaimPopup ----------------------------------------------------------------------------

void BuildClaimPopup::Show(int64_t amount) {
    ClaimPopup::Show(amount);
    displayingAmount = static_cast<float>(reward);
    // ClaimTransition leaves the pressed button without transitions and the other one not
    // interactable; both are undone here so the popup can be used again.
    for (engine::ui::Button* b : {claimButton.get(), adClaimButton.get()}) {
        if (!b) continue;
        b->transition = engine::ui::Selectable::Transition::Animation;
        b->SetInteractable(true);
    }
}

void BuildClaimPopup::ClaimInternal() {
    claimSequence =
        StartSequence(ClaimTransition(false, reward, claimButtonAnim, claimButton, adClaimButton));
}

void BuildClaimPopup::AdClaimInternal(bool succeed) {
    if (!succeed || claimed) return;
    claimSequence =
        StartSequence(ClaimTransition(true, AdAmount(), adClaimButtonAnim, adClaimButton, claimButton));
}

void BuildClaimPopup::SpawnCoin(int64_t amount) {
    // Each coin relights the glow fully; LateUpdate lets it fade from there.
    glowAmount = 1.0f;
    if (UiManager* hud = Hud()) {
        hud->SpawnGemAtScreen(SourceScreenPoint(), amount, goldDest.get(), RectOf(goldRoot));
        return;
    }
    Manager::GemIncome(amount);
}

void BuildClaimPopup::LateUpdate() {
    ClaimPopup::LateUpdate();
    // `glowDownDuration` acts as a rate per second: at 2 a full glow is gone in half a second. The
    // alpha stays between 0.6 and 1, so a glow of 0.5 gives 0.8.
    glowAmount = std::clamp(glowAmount - glowDownDuration * world().time().deltaTime, 0.0f, 1.0f);
    if (engine::ui::Image* glow = moneyGlow.get()) glow->color.a = 0.6f + 0.4f * SmoothStep01(glowAmount);
}

// The build popup's counterpart of ClaimSequence. The Refs are taken by value because the
// coroutine keeps its own copies across the waits, and they are tested before use since either
// button may be missing.
engine::Sequence BuildClaimPopup::ClaimTransition(bool ad, int64_t newAmount,
                                                  engine::Ref<engine::anim::ClipPlayer> pressedAnim,
                                                  engine::Ref<engine::ui::Button> pressed,
                                                  engine::Ref<engine::ui::Button> other) {
    SaveState::Instance();
    // Shared ownership keeps this record alive across the waits, and the same record is changed
    // and handed back at the end.
    const std::shared_ptr<SaveState> record = SaveState::LatestShared();
    claimed = true;
    if (other) other->SetInteractable(false);
    // The pressed button keeps its pressed look for the whole stream: its own state changes
    // are switched off and the pressed clip plays.
    const std::string pressedClip = pressed ? pressed->animationTriggers.pressedTrigger : "Pressed";
    const std::string highlightedClip =
        pressed ? pressed->animationTriggers.highlightedTrigger : "Highlighted";
    if (pressed) pressed->transition = engine::ui::Selectable::Transition::None;
    if (pressedAnim) pressedAnim->Play(pressedClip);

    if (ad) co_await PulseAmount(newAmount);
    co_await CoinStreamOf(newAmount);

    if (pressedAnim) pressedAnim->Play(highlightedClip);
    co_await engine::WaitSeconds{afterLastCoinDuration};

    // The record changes only after the stream and the wait, so a run stopped earlier leaves the
    // block count and level as they were.
    record->buildingBlockCount = 0;
    record->level = UpgradeManager::NextLevel(record->level);
    Events::ClaimReward(eventPlacement, ad);
    // Saved before the popup goes: the station counts as done only once it is on disk.
    SaveState::SetInstance(record);
    Hide();
}

}  // namespace Tollerby::Ui
