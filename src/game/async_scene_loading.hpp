#pragma once
// The start-up loader of the base scene "GameWithLoad": after a short wait it loads the game's
// scenes one by one in the background, activates each only once the previous one has
// activated, moves their marked content into the base scene, shows the progress on a gauge, and
// finally unloads the emptied scenes and removes itself.

#include <memory>
#include <string>
#include <vector>

#include "platform/content/scene_loader.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

class AsyncSceneLoading : public engine::Component {
public:
    // ---- authored ----
    std::vector<std::string> SceneNames;
    bool logToConsole = false;
    engine::Ref<engine::ui::Image> gauge;

    // ---- run-time state ----
    int count = 0;
    std::shared_ptr<engine::SceneLoadOperation> loadingScene;
    std::shared_ptr<engine::SceneLoadOperation> prevLoad;
    std::string nextScene;
    std::string prevScene;
    bool theEnd = false;
    int OnStart = 20;
    float progress = 0.0f;

    static constexpr const char* kBaseScene = "GameWithLoad";

protected:
    void Start() override;
    void Update() override;

private:
    void Log(const std::string& message) const;
};
