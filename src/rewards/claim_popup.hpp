#pragma once
// Claim popups: an amount the player has earned, paid out as a stream of flying coins (money)
// or crystals, one per frame, each credited when it reaches its counter. Two buttons take it:
// the plain claim pays the amount, the reward-offer claim pays it times `adMultiplier` (offers
// are granted at once, so both pay when pressed). Once a claim has started, further presses are
// ignored until the next Show, so pressing both buttons in one frame pays once.
//
//   ClaimPopup       the offline earnings, in money.
//   LevelClaimPopup  the experience level reward, in money; counts the level as claimed.
//   BuildClaimPopup  the station reward, in crystals; when the stream is over it counts the
//                    station as done (the level rises by exactly 1) and saves the game.
//
// A negative amount is a caller's fault: it is reported, and the popup pays nothing and closes
// when claimed. Main thread only.

#include <cstdint>
#include <string>

#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"
#include "ui/popup.hpp"

namespace engine::anim {
class ClipPlayer;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace Tollerby::Ui {

class ClaimPopup : public Popup {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Button> claimButton;
    // Kept shown every frame.
    engine::Ref<engine::ui::Button> adClaimButton;
    // "{0:N0}": grouped thousands, no decimals.
    engine::Ref<engine::ui::Text> amountText;
    int32_t adMultiplier = 3;
    std::string adRewardPlacement = "Claim";
    std::string eventPlacement = "Claim";
    float afterLastCoinDuration = 0.6f;
    float textScale = 1.4f;
    float textScaleDuration = 0.15f;
    // Where coins start and fly to, and the parent they are created under.
    engine::Ref<engine::SceneObject> goldSrc, goldDest, goldRoot;
    int32_t totalCoinCount = 20;

    // ---- run-time ----------------------------------------------------------------------------
    int64_t reward = 0;
    bool claimed = false;

    using Popup::Show;
    // Offers `amount`; a claim still running on this popup is stopped.
    virtual void Show(int64_t amount);
    void Claim();
    void AdClaim();
    virtual void ClaimInternal();
    virtual void AdClaimInternal(bool succeed);
    void SetAmountText(int64_t amount);

    // The reward-offer claim's amount: `reward` times `adMultiplier`, held at the largest amount.
    int64_t AdAmount() const;
    bool IsClaiming() const { return claimSequence.IsRunning(); }

protected:
    void Awake() override;
    void LateUpdate() override;

    // One coin of the stream, from `goldSrc` to `goldDest` under `goldRoot`; money here.
    virtual void SpawnCoin(int64_t amount);
    // The ad claim's pulse of the amount text, showing `amount` at its peak.
    engine::Sequence PulseAmount(int64_t amount);
    // The stream of coins: one per frame until `amount` is paid, the text counting down.
    engine::Sequence CoinStreamOf(int64_t amount);
    glm::vec2 SourceScreenPoint() const;

    engine::SequenceHandle claimSequence;

private:
    engine::Sequence ClaimSequence(bool ad);
};

class LevelClaimPopup : public ClaimPopup {
public:
    void ClaimInternal() override;
    void AdClaimInternal(bool succeed) override;
};

class BuildClaimPopup : public ClaimPopup {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Image> moneyGlow;
    // The press animations of the two buttons.
    engine::Ref<engine::anim::ClipPlayer> claimButtonAnim, adClaimButtonAnim;
    // Glow faded per second.
    float glowDownDuration = 1.5f;

    // ---- run-time ----------------------------------------------------------------------------
    float glowAmount = 0.0f;
    float displayingAmount = 0.0f;

    void Show(int64_t amount) override;
    void ClaimInternal() override;
    void AdClaimInternal(bool succeed) override;

protected:
    void LateUpdate() override;
    void SpawnCoin(int64_t amount) override;

private:
    engine::Sequence ClaimTransition(bool ad, int64_t newAmount,
                                     engine::Ref<engine::anim::ClipPlayer> pressedAnim,
                                     engine::Ref<engine::ui::Button> pressed,
                                     engine::Ref<engine::ui::Button> other);
};

// s(x) = 3x² − 2x³ for x clamped to [0, 1].
float SmoothStep01(float x);

}  // namespace Tollerby::Ui
