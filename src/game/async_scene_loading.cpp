#include "game/async_scene_loading.hpp"

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/move_to_game_after_load.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

void AsyncSceneLoading::Log(const std::string& message) const {
    if (!logToConsole) return;
    const engine::LocalDateTime now = world().clock().LocalNow();
    engine::log::Info("{}", fmt::format("LOADTEST: {0} frame:{1} time:{2}.{3}", message,
                                        world().time().frameCount, now.ToText(), now.millisecond));
}

void AsyncSceneLoading::Start() {
    if (gauge) gauge->SetFillAmount(0.0f);
    Tollerby::GameState::Of(world()).analyticsCollection = true;
    engine::log::Info("analytics data collection switched on");
}

void AsyncSceneLoading::Update() {
    // 1. A short wait before loading begins.
    if (OnStart > 0) {
        Log("Wait On Start");
        --OnStart;
        return;
    }
    // 2. The gauge shows the progress reached so far.
    if (gauge) gauge->SetFillAmount(progress);

    const int n = static_cast<int>(SceneNames.size());
    engine::World& w = world();

    // 3. All scenes are in: unload the emptied scenes, then remove the loader.
    if (theEnd && !prevLoad) {
        for (const std::string& name : SceneNames) w.scenes().UnloadScene(name);
        engine::Destroy(&sceneObject());
        return;
    }

    // 4. The scene now activating.
    if (prevLoad) {
        if (prevLoad->isDone()) {
            Log("Completely Load Scene:" + prevScene);
            prevLoad.reset();
            if (engine::Scene* base = w.FindScene(kBaseScene))
                MoveToGameAfterLoad::Flush(*base);
            else
                engine::log::Error("AsyncSceneLoading: there is no scene named '{}'", kBaseScene);
            progress = n > 0 ? static_cast<float>(count) / static_cast<float>(n) : 0.0f;
        } else {
            Log("Wait for Scene:" + prevScene);
        }
    }

    // 5. The scene now loading, activation held back until it has been read.
    if (loadingScene) {
        const float p = loadingScene->progress();
        Log(fmt::format("nextScene:{0} load:{1}", nextScene, p));
        progress = (static_cast<float>(count) + p) / static_cast<float>(n);
        if (p >= 0.9f) {
            Log("PreLoad Complete. try show Scene:" + nextScene);
            loadingScene->allowSceneActivation = true;
            prevLoad = std::move(loadingScene);
            prevScene = nextScene;
            loadingScene.reset();
            ++count;
        }
        return;
    }

    // 6. Nothing loading: finish, or start the next scene once the previous one has activated.
    if (count >= n) {
        theEnd = true;
    } else if (!prevLoad) {
        nextScene = SceneNames[static_cast<size_t>(count)];
        Log("Start load Scene:" + nextScene);
        loadingScene = w.scenes().LoadSceneAsync(nextScene);
        loadingScene->allowSceneActivation = false;
    }
}
