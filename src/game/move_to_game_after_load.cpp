#include "game/move_to_game_after_load.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

std::vector<engine::Ref<MoveToGameAfterLoad>>& MoveToGameAfterLoad::List() {
    static std::vector<engine::Ref<MoveToGameAfterLoad>> markers;
    return markers;
}

size_t MoveToGameAfterLoad::registeredCount() {
    auto& list = List();
    return static_cast<size_t>(
        std::count_if(list.begin(), list.end(), [](const auto& r) { return bool(r); }));
}

void MoveToGameAfterLoad::Awake() {
    List().emplace_back(this);
}

void MoveToGameAfterLoad::OnDestroy() {
    std::erase_if(List(), [this](const auto& r) { return !r || r.get() == this; });
}

void MoveToGameAfterLoad::Flush(engine::Scene& scene) {
    // Take the list first: moving and removing markers must not touch the list being walked.
    auto markers = std::move(List());
    List().clear();
    for (auto& marker : markers)
        if (marker) marker->MoveToScene(scene);
}

void MoveToGameAfterLoad::MoveToScene(engine::Scene& scene) {
    engine::SceneObject& object = sceneObject();
    world().MoveToScene(object, scene);
    engine::Destroy(this);
}
