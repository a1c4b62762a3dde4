#pragma once
// A World playing one of the game's scenes from the real content, as the showcase and
// integration tests play them: the game's components registered, the preferences in memory and
// the scene loaded on its own. The preference store is handed in, so a test can still look at
// it once the world is gone (a showcase must never save).

#include <memory>
#include <string>

#include "game/game_components.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"

namespace testing_support {

class GameSceneWorld {
public:
    explicit GameSceneWorld(std::shared_ptr<engine::MemoryPreferenceStore> store =
                                std::make_shared<engine::MemoryPreferenceStore>())
        : prefs(std::move(store)) {
        engine::log::SetConsoleOutput(false);
        Tollerby::RegisterGameComponents(world.services().components());
        world.services().SetPreferences(prefs);
    }

    // Loads `scene` as the only scene; false when it cannot be read (the loader says why).
    [[nodiscard]] bool Load(const std::string& scene) {
        return world.scenes().LoadScene(scene, /*additive=*/false) != nullptr;
    }

    // The component T of the object at `path`; null when either is missing.
    template <class T>
    T* Find(const std::string& path) {
        engine::SceneObject* object = world.Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    void Frames(int count, double delta = 1.0 / 60) {
        for (int i = 0; i < count; ++i) world.Frame(delta);
    }

    std::shared_ptr<engine::MemoryPreferenceStore> prefs;  // declared first: it outlives the world
    engine::World world;
};

}  // namespace testing_support
