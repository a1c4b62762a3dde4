/*
 * Runs a timed boost as a sequence that holds one ticket in a game-wide counter while it lasts.
 * Taking the offer leads to AssignBoostRewardForSec, which checks the time and starts BoostRun;
 * that takes the ticket, updates the offer once per frame and finishes in EndRun. The subclasses
 * supply only the counter and the sound. A run cut short must be stopped and then passed through
 * EndRun, or its ticket stays in the counter.
 */
#include "rewards/boost_assign.hpp"

#include <cmath>

#include "audio/audio_clip_library.hpp"
#include "game/game_state.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "rewards/scaling_reward_button.hpp"

namespace Tollerby::Rvs {

void BoostAssign::Awake() {
    Ui::ScalingRewardButton* offer = reward.get();
    if (!offer) {
        engine::log::Warn("{} '{}': no offer to bind the boost to", typeName(), sceneObject().name());
        return;
    }
    engine::Ref<BoostAssign> self(this);
    bound_ = offer->reward.AddListener([self] {
        if (self) self->AssignBoostRewardForSec(self->duration);
    });
}

void BoostAssign::OnDestroy() {
    if (Ui::ScalingRewardButton* offer = reward.get()) offer->reward.RemoveListener(bound_);
}

void BoostAssign::OnDisable() {
    // The ticket must not outlive the component. A component switched off keeps its sequences
    // running, so the run is stopped here too, or it would go on showing itself on the offer.
    StopSequence(run_);
    // A run that reached its end has already cleared `boosted`; without this test its ticket would
    // be handed back a second time.
    if (boosted) EndRun();
}

void BoostAssign::Add() {
    boosted = true;
    i = boost().Add();
}

void BoostAssign::Remove() {
    boosted = false;
    boost().Remove(i);
}

void BoostAssign::AssignBoostRewardForSec(float seconds) {
    // The negated comparison also refuses NaN, and infinity must go because the elapsed time would
    // never reach it.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        engine::log::Warn("{} '{}': a boost of {} s is ignored", typeName(), sceneObject().name(), seconds);
        return;
    }
    if (!isActiveAndEnabled()) {
        engine::log::Warn("{} '{}': inactive, the boost is not started", typeName(), sceneObject().name());
        return;
    }
    if (boosted) {
        StopSequence(run_);
        EndRun();
    }
    run_ = StartSequence(BoostRun(seconds));
}

engine::Sequence BoostAssign::BoostRun(float seconds) {
    Add();
    PlaySound();
    if (Ui::ScalingRewardButton* offer = reward.get()) offer->activatable = false;
    const double start = world().time().time;
    for (;;) {
        // Subtracted in double before narrowing, so a large clock value does not coarsen the
        // progress. With 60 seconds, 15 elapsed shows as 0.25.
        const float t = static_cast<float>(world().time().time - start);
        if (t >= seconds) break;
        if (Ui::ScalingRewardButton* offer = reward.get()) offer->SetRunProgress(t / seconds);
        co_await engine::NextFrame{};
    }
    EndRun();
}

void BoostAssign::EndRun() {
    if (Ui::ScalingRewardButton* offer = reward.get()) {
        offer->SetRunProgress(1.0f);
        offer->activatable = true;
    }
    Remove();
}

BoostManager& IncomeBoostAssign::boost() const {
    return GameState::Of(world()).incomeBoost;
}

void IncomeBoostAssign::PlaySound() {
    if (auto* sound = Common::AudioClipLibrary::Instance())
        sound->PlaySFX(Common::AudioClipLibrary::SFXType::IncomeBoost, true);
}

BoostManager& SpeedBoostAssign::boost() const {
    return GameState::Of(world()).speedBoost;
}

void SpeedBoostAssign::PlaySound() {
    if (auto* sound = Common::AudioClipLibrary::Instance())
        sound->PlaySFX(Common::AudioClipLibrary::SFXType::SpeedBoost, true);
}

}  // namespace Tollerby::Rvs
