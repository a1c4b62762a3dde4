/*
 * Builds scenes from JSON files, either within one call or spread over frames. LoadScene reads and
 * activates at once, while LoadSceneAsync queues an operation that Poll takes through two stages:
 * collecting the worker's result once readFrames have passed, then activating in a later poll if
 * allowSceneActivation is set. Both ways end in Activate, which creates the scene, its objects and
 * the listener calls. Only LoadScene without additive unloads other scenes and sets the active
 * one.
 */
#include "platform/content/scene_loader.hpp"

#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/persistent_scene.hpp"
#include "platform/core/world.hpp"

namespace engine {

namespace {
std::string ScenePath(const std::string& name) {
    return "Scenes/" + name;
}
}  // namespace

SceneLoader::SceneLoader(World& world) : world_(world) {
    world_.AddFrameHook(FramePhase::Background, [this](World&) { Poll(); });
}

SceneLoader::~SceneLoader() {
    // Workers write error_ through a bare pointer to the operation, so they must finish while
    // operations_ still keeps it alive.
    for (auto& op : operations_)
        if (op->pending_.valid()) op->pending_.wait();
}

// An empty json means the read failed: the error is logged, no scene is created and no listener is
// called. Otherwise listeners run after the objects are built.
Scene* SceneLoader::Activate(const std::string& name, std::optional<Json>& json, const std::string& error) {
    const std::string file = world_.resources().FileFor(ScenePath(name));
    if (!json) {
        log::Error("{}: {}", file, error);
        return nullptr;
    }
    Scene& scene = world_.CreateScene(name);
    InstantiateSceneObjects(world_, *json, file, scene);
    // Listeners may add or remove listeners: call a copy.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn(scene);
    return &scene;
}

Scene* SceneLoader::LoadScene(const std::string& name, bool additive) {
    if (!Resources::IsSafePath(ScenePath(name))) {
        log::Error("scene name '{}' is not a plain name", name);
        return nullptr;
    }
    if (!additive)
        for (size_t i = 0; i < world_.sceneCount(); ++i)
            if (!IsPersistentScene(world_.sceneAt(i))) world_.UnloadScene(world_.sceneAt(i));
    std::string error;
    auto json = ReadJsonFile(world_.resources().FileFor(ScenePath(name)), &error);
    // Started before Activate, so workers read the named templates while the objects are being
    // built.
    if (json) world_.resources().PrefetchNamedIn(*json);
    Scene* scene = Activate(name, json, error);
    if (scene && !additive) world_.SetActiveScene(*scene);
    return scene;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    op->startFrame_ = world_.time().frameCount;
    if (!Resources::IsSafePath(ScenePath(name))) {
        op->error_ = "scene name is not a plain name";
    } else {
        const std::string file = world_.resources().FileFor(ScenePath(name));
        // The worker fills error_ itself, so it is settled only when pending_ is ready; Poll calls
        // get() before passing it on.
        op->pending_ = std::async(std::launch::async,
                                  [file, raw = op.get()] { return ReadJsonFile(file, &raw->error_); });
    }
    operations_.push_back(op);
    return op;
}

bool SceneLoader::UnloadScene(const std::string& name) {
    bool any = false;
    for (size_t i = 0; i < world_.sceneCount(); ++i) {
        Scene& s = world_.sceneAt(i);
        // More than one scene may match, so the loop goes on. Scenes already unloading are passed
        // over and do not count towards the result.
        if (s.name() == name && !s.isUnloading()) {
            world_.UnloadScene(s);
            any = true;
        }
    }
    return any;
}

int SceneLoader::AddSceneLoadedListener(Listener listener) {
    // Ids count up and are not reused, so removing an old id cannot hit a newer listener.
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void SceneLoader::RemoveSceneLoadedListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void SceneLoader::Poll() {
    const int64_t frame = world_.time().frameCount;
    // Activating may start new loads (a listener, an Awake): walk a snapshot.
    auto ops = operations_;
    for (auto& op : ops) {
        if (op->done_) continue;
        if (!op->read_) {
            const int64_t elapsed = frame - op->startFrame_;
            const bool due = elapsed >= readFrames;
            const bool ready = !op->pending_.valid() ||
                               op->pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            if (due && (ready || deterministic)) {
                if (op->pending_.valid()) op->json_ = op->pending_.get();
                // Activation builds it: the templates it names are read meanwhile.
                if (op->json_) world_.resources().PrefetchNamedIn(*op->json_);
                op->read_ = true;
                op->progress_ = 0.9f;
            } else {
                op->progress_ =
                    static_cast<float>(std::min(0.9, 0.9 * static_cast<double>(elapsed) / readFrames));
            }
            continue;  // activation comes in a later frame
        }
        if (op->allowSceneActivation) {
            op->scene_ = Activate(op->name_, op->json_, op->error_);
            // The caller may keep the operation, so the parsed file is freed here.
            op->json_.reset();
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    // Operations added during activation are in operations_ but not in the snapshot: they stay,
    // and are first looked at in the next poll.
    std::erase_if(operations_, [](const auto& op) { return op->done_; });
}

}  // namespace engine
