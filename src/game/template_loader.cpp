/*
 * Creates an object from a template by loading a small scene whose component does the work.
 * LoadAsync leaves the template in GameState and starts the load; Awake picks it up there and
 * creates the object in the active scene; the scene-loaded listener then hands that object to the
 * callback. The target has to be stored before the load starts, as Awake has no other source for
 * it.
 */
#include "game/template_loader.hpp"

#include <memory>

#include "game/game_state.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Utilities {

void TemplateLoader::Awake() {
    engine::World& w = world();
    const engine::Template* target = GameState::Of(w).templateLoaderTarget;
    if (!target) {
        engine::log::Error("TemplateLoader: no template requested");
        return;
    }
    engine::InstantiateOptions options;
    options.scene = &w.activeScene();  // the game scene, not the loader scene
    instance.Reset(engine::Instantiate(w, *target, options));
}

engine::Sequence TemplateLoader::LoadAsync(const engine::Template* tmpl,
                                           std::function<void(engine::SceneObject*)> done) {
    engine::World* world = engine::World::Current();
    if (!world || !tmpl) {
        engine::log::Error("TemplateLoader.LoadAsync: nothing to load");
        co_return;
    }
    GameState::Of(*world).templateLoaderTarget = tmpl;
    // Both values are shared because the listener holds its own copies of what it captures, and
    // its id is known only after it has been added.
    auto finished = std::make_shared<bool>(false);
    auto listenerId = std::make_shared<int>(0);
    engine::SceneLoader& loader = world->scenes();
    *listenerId = loader.AddSceneLoadedListener([world, done, finished, listenerId](engine::Scene& scene) {
        if (scene.name() != kLoaderScene) return;  // another scene finished loading meanwhile
        TemplateLoader* tl = scene.rootCount() > 0 ? scene.root(0)->GetComponent<TemplateLoader>() : nullptr;
        if (!tl)
            engine::log::Error("TemplateLoader: the loader scene's first root object has no TemplateLoader");
        engine::SceneObject* created = tl ? tl->instance.get() : nullptr;
        world->scenes().RemoveSceneLoadedListener(*listenerId);
        world->UnloadScene(scene);  // the created object stays in the game scene
        *finished = true;
        // Called last, after the listener has removed itself. The argument is null when no object
        // was created.
        done(created);
    });
    auto op = loader.LoadSceneAsync(kLoaderScene);
    auto loaded = [op] { return op->isDone(); };
    co_await engine::WaitUntil{loaded};
    if (!*finished) {
        // The loader scene could not be read: the listener never ran.
        loader.RemoveSceneLoadedListener(*listenerId);
    }
}

}  // namespace Tollerby::Utilities
