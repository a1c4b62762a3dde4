/*
 * Leads two triggers, a click on the object's button and the taking of a reward offer beside it,
 * into one dispatcher that picks the action by its authored string. The click listener lives from
 * enable to disable, while the reward listener is added once, in Awake. Both check their reference
 * to the component before acting, so a late event finds nothing to run.
 */
#include "ui/button_game_anchor.hpp"

#include "building/worker_manager.hpp"
#include "game/game.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "rewards/scaling_reward_button.hpp"

namespace Tollerby::Ui {

void ButtonGameAnchor::Awake() {
    // On an offer's place the action is the offer's reward: it runs when the offer is taken.
    if (auto* offer = sceneObject().GetComponent<Rvs::Ui::ScalingRewardButton>()) {
        engine::Ref<ButtonGameAnchor> self(this);
        offer->reward.AddListener([self] {
            if (self) self->Act();
        });
    }
}

void ButtonGameAnchor::OnEnable() {
    if (auto* button = sceneObject().GetComponent<engine::ui::Button>()) {
        engine::Ref<ButtonGameAnchor> self(this);
        // The id is kept so that OnDisable can take off this very listener; otherwise each
        // enabling would add one more and a single click would act several times.
        listener_ = button->onClick.AddListener([self] {
            if (self) self->Act();
        });
    }
}

void ButtonGameAnchor::OnDisable() {
    if (auto* button = sceneObject().GetComponent<engine::ui::Button>())
        button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void ButtonGameAnchor::Act() {
    if (action == "StopBuild")
        OnClickStopBuild();
    else if (action == "SuperBuilder")
        OnClickSuperBuilder();
    else if (action == "UFO")
        OnClickUFO();
    else
        engine::log::Warn("ButtonGameAnchor '{}': unknown action \"{}\"", sceneObject().name(), action);
}

void ButtonGameAnchor::OnClickStopBuild() {
    if (Game* game = Game::Instance) game->BrakeCallback();
}

void ButtonGameAnchor::OnClickSuperBuilder() {
    // Without a game or a crew the click does nothing.
    Game* game = Game::Instance;
    if (Systems::WorkerManager* crew = game ? game->workers.get() : nullptr) crew->ActivateSuperWorker();
}

void ButtonGameAnchor::OnClickUFO() {
    Game* game = Game::Instance;
    if (Systems::WorkerManager* crew = game ? game->workers.get() : nullptr) crew->ActivateUfo();
}

}  // namespace Tollerby::Ui
