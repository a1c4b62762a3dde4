/*
 * Keeps a list of markers in the world's GameState, filled by Awake and pruned by OnDestroy, until
 * Flush moves their objects into a given scene.
 */
#include "game/move_to_game_after_load.hpp"

#include <algorithm>

#include "game/game_state.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/world.hpp"

size_t MoveToGameAfterLoad::registeredCount() {
    auto& list = Tollerby::GameState::Current().moveToGameMarkers;
    // Counts live references only, so an entry whose marker is gone does not add to the result.
    return static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const auto& r) { return bool(r); }));
}

void MoveToGameAfterLoad::Awake() {
    Tollerby::GameState::Of(world()).moveToGameMarkers.emplace_back(this);
}

void MoveToGameAfterLoad::OnDestroy() {
    // Drops dead references along with this marker's own. Finding no entry is fine, as after Flush
    // has emptied the list.
    std::erase_if(Tollerby::GameState::Of(world()).moveToGameMarkers,
                  [this](const auto& r) { return !r || r.get() == this; });
}

void MoveToGameAfterLoad::Flush(engine::Scene& scene) {
    // Take the list first: moving and removing markers must not touch the list being walked.
    auto& list = Tollerby::GameState::Of(scene.world()).moveToGameMarkers;
    auto markers = std::move(list);
    list.clear();
    for (auto& marker : markers)
        if (marker) marker->MoveToScene(scene);
}

void MoveToGameAfterLoad::MoveToScene(engine::Scene& scene) {
    engine::SceneObject& object = sceneObject();
    world().MoveToScene(object, scene);
    engine::Destroy(this);
}
