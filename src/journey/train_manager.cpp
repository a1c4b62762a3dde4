/*
 * Keeps the train in the scene in step with the selected level. SetLevel stores the level and
 * passes it to Spawn, which destroys the old train, instantiates the template, attaches the
 * package spawner and, on a replacement, puts the new train into the journey's present state.
 * ChangeTrain toggles the level through the same path.
 */
#include "journey/train_manager.hpp"

#include <algorithm>

#include "building/package_spawner.hpp"
#include "building/worker_manager.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "game/manager_registration.hpp"
#include "journey/journey_links.hpp"
#include "journey/train.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {

void TrainManager::SetLevel(int32_t value) {
    GameState::Current().trainLevel = value;
    if (Instance) Instance->Spawn(value);
}

void TrainManager::Awake() {
    Instance = this;
}

void TrainManager::Start() {
    RegisterIntoGame(*this, &Game::trains, RegistrationWait::WaitForGame);
}

void TrainManager::OnDestroy() {
    // A newer manager may already have taken the slot in its Awake and must not be cleared by the
    // old one.
    if (Instance.get() == this) Instance = nullptr;
}

void TrainManager::Spawn(int32_t wanted) {
    if (trainTemplates.empty()) {
        engine::log::Error("TrainManager '{}': no train templates; no train", sceneObject().name());
        return;
    }
    // Taken before current is reset, because it decides below whether the new train must catch up
    // with the journey.
    const bool replacement = static_cast<bool>(current);
    if (replacement) world().Destroy(&current->sceneObject());
    current.Reset();
    const int32_t last = static_cast<int32_t>(trainTemplates.size()) - 1;
    // With two templates, 5 picks index 1 and -1 picks 0; an empty list has returned above, so
    // last is at least 0.
    const engine::Template* tmpl = trainTemplates[static_cast<size_t>(std::clamp(wanted, 0, last))].get();
    engine::InstantiateOptions options;
    options.parent = &sceneObject();
    engine::SceneObject* object = tmpl ? engine::Instantiate(world(), *tmpl, options) : nullptr;
    Systems::Train* train = object ? object->GetComponent<Systems::Train>() : nullptr;
    if (!train) {
        engine::log::Error("TrainManager '{}': train template {} has no Train on its root",
                           sceneObject().name(), std::clamp(wanted, 0, last));
        // The old train is already gone, so current stays empty and the next Spawn counts as a
        // first one.
        if (object) world().Destroy(object);
        return;
    }
    current.Reset(train);
    Systems::WorkerManager* workers = Game::Instance ? Game::Instance->workers.get() : nullptr;
    if (Systems::PackageSpawner* packages = workers ? workers->packages.get() : nullptr)
        packages->AttachTrain(*train);
    if (!replacement) return;
    switch (JourneyLinks::State()) {
        case Game::State::Building:
            train->BrakeImmediate(false);
            break;
        case Game::State::Running:
            train->GoImmediate();
            break;
        // ChangeTrain refuses these two states, but a direct SetLevel can still arrive here.
        case Game::State::Braking:
        case Game::State::Leaving:
            break;
    }
}

void TrainManager::ChangeTrain() {
    const Game::State state = JourneyLinks::State();
    if (state == Game::State::Braking || state == Game::State::Leaving) return;
    SetLevel((Level() + 1) % 2);
    SaveState::Instance().trainSelect = Level();
}

}  // namespace Tollerby
