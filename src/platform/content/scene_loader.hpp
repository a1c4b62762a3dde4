#pragma once
// Scenes from content files ("Scenes/NAME.json"), loaded at once or additively in the background.
//
// A background load reads the file on a worker thread while its progress rises towards 0.9 over
// `readFrames` frames. With allowSceneActivation false it holds at 0.9; once allowed, the next
// frame's background phase creates the scene's objects (Awake, OnEnable), progress becomes 1,
// isDone turns true and the scene-loaded listeners are told, in that frame.

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/json.hpp"

namespace engine {

class Scene;
class World;

class SceneLoadOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }
    // The scene once it has activated; null before, and when the file could not be read.
    Scene* scene() const { return scene_; }

private:
    friend class SceneLoader;
    std::string name_;
    int64_t startFrame_ = 0;
    float progress_ = 0.0f;
    bool done_ = false;
    bool read_ = false;
    Scene* scene_ = nullptr;
    std::future<std::optional<Json>> pending_;
    std::optional<Json> json_;
    std::string error_;
};

class SceneLoader {
public:
    explicit SceneLoader(World& world);
    ~SceneLoader();

    // Loads now; additive keeps the other scenes, otherwise they are unloaded at the frame's end.
    Scene* LoadScene(const std::string& name, bool additive = true);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Unloads every loaded scene of that name; false when there is none.
    bool UnloadScene(const std::string& name);

    using Listener = std::function<void(Scene&)>;
    int AddSceneLoadedListener(Listener listener);
    void RemoveSceneLoadedListener(int id);

    int readFrames = 3;
    bool deterministic = true;

private:
    void Poll();
    Scene* Activate(const std::string& name, std::optional<Json>& json, const std::string& error);

    World& world_;
    std::vector<std::shared_ptr<SceneLoadOperation>> operations_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
