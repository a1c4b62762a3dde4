/*
 * Runs one offer's time on screen. Show resets the clock and activates the button, Update advances
 * the clock and redraws, and the offer ends by a granted press or by running out. Both ends invoke
 * their listeners first and send the analytics event after. Reward leaves the hiding to its
 * listeners, while Timeout hides the button itself.
 */
#include "rewards/scaling_reward_button.hpp"

#include <cmath>
#include <numbers>

#include "audio/audio_clip_library.hpp"
#include "game/game_state.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "services/ad.hpp"
#include "services/events.hpp"

namespace Tollerby::Rvs::Ui {

namespace {
bool QuestEnabled(engine::World& world) {
    return GameState::Of(world).questEnabled;
}
}  // namespace

void ScalingRewardButton::Awake() {
    if (engine::ui::Button* b = button.get()) {
        engine::Ref<ScalingRewardButton> self(this);
        pressListener_ = b->onClick.AddListener([self] {
            if (self) self->Press();
        });
    }
    // Brings the indicator and bar in line with the stored progress, whatever state they were
    // authored in.
    SetRunProgress(runProgress_);
}

void ScalingRewardButton::OnDestroy() {
    if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(pressListener_);
}

void ScalingRewardButton::Show() {
    if (auto* sound = Common::AudioClipLibrary::Instance())
        sound->PlaySFX(Common::AudioClipLibrary::SFXType::RVAppear, false);
    // Clock and pose are reset before the button is activated, so it comes up with a full ring and
    // at normal scale, not as the last showing left it.
    time = 0.0f;
    Pose();
    if (engine::ui::Button* b = button.get()) b->sceneObject().SetActive(true);
}

void ScalingRewardButton::Hide() {
    if (engine::ui::Button* b = button.get()) b->sceneObject().SetActive(false);
}

bool ScalingRewardButton::IsShown() const {
    const engine::ui::Button* b = button.get();
    return b && b->sceneObject().activeInHierarchy();
}

void ScalingRewardButton::Press() {
    // A press in the frame the offer ran out, or a second one before the hide took: nothing.
    if (!IsShown()) return;
    engine::Ref<ScalingRewardButton> self(this);
    // Without success the callback does nothing: the offer stays up and its clock runs on.
    Ad::TryShowRewarded(adPlacement, [self](bool success) {
        if (success && self) self->Reward();
    });
}

void ScalingRewardButton::Reward() {
    reward.Invoke();
    Events::ScalingRewardShown(eventPlacement, true, QuestEnabled(world()));
}

void ScalingRewardButton::Timeout() {
    timeout.Invoke();
    Events::ScalingRewardShown(eventPlacement, false, QuestEnabled(world()));
    Hide();
}

void ScalingRewardButton::SetRunProgress(float value) {
    runProgress_ = value;
    // The small margins make a value that float rounding left just beside 0 or 1 count as not
    // running.
    const bool running = value > 0.0001f && value < 0.9999f;
    if (engine::SceneObject* indicator = runIndicator.get(); indicator && indicator->activeSelf() != running)
        indicator->SetActive(running);
    // The bar drains as progress grows: 0.25 fills it to 0.75.
    if (engine::ui::Image* bar = runProgressBar.get()) bar->SetFillAmount(1.0f - value);
}

void ScalingRewardButton::Update() {
    if (!IsShown()) return;
    time += world().time().deltaTime;
    // Returns before Pose, since the button is hidden by then. A duration of 0 runs out on the
    // first update after showing.
    if (time >= appearDuration) {
        Timeout();
        return;
    }
    Pose();
}

void ScalingRewardButton::Pose() {
    if (engine::ui::RectTransform* pivot = scalePivot.get()) {
        // The sine swings to both sides of 1. With scale 1.1 and speed 1, the pivot stands at 1.1
        // after 0.25 seconds and at 0.9 after 0.75.
        const float s = 1.0f + (scale - 1.0f) * std::sin(2.0f * std::numbers::pi_v<float> * speed * time);
        pivot->transform().SetLocalScale({s, s, 1.0f});
    }
    // After 2.5 of 10 seconds the ring is 0.75 full; a duration of 0 or less gives an empty ring
    // instead of a division by zero.
    if (engine::ui::Image* ring = progressFill.get())
        ring->SetFillAmount(appearDuration > 0.0f ? 1.0f - time / appearDuration : 0.0f);
}

}  // namespace Tollerby::Rvs::Ui
