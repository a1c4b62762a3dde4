/*
 * Moves an object's whole tree into one scene found by name, at once when the hierarchy is at
 * rest, otherwise through a one-shot end-of-frame hook.
 */
#include "platform/core/persistent_scene.hpp"

#include <memory>
#include <string>

#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

namespace {

Scene& PersistentScene(World& world) {
    // A scene already unloading cannot keep the object, so a new one is made instead.
    if (Scene* s = world.FindScene(std::string(kPersistentSceneName)); s && !s->isUnloading()) return *s;
    return world.CreateScene(std::string(kPersistentSceneName));
}

void MoveRootNow(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    World& world = root->world();
    world.MoveToScene(*root, PersistentScene(world));
}

}  // namespace

void KeepAcrossSceneLoads(SceneObject& object) {
    World& world = object.world();
    if (!world.isWalking() && object.scene()) {
        MoveRootNow(object);
        return;
    }
    // Moving a root while the hierarchy is being walked would pull it out from under the walk.
    auto hookId = std::make_shared<int>(0);
    // The object may be destroyed before the hook runs, so the Ref is checked again there.
    Ref<SceneObject> ref(&object);
    *hookId = world.AddFrameHook(FramePhase::EndOfFrame, [ref, hookId](World& w) {
        // The id is shared with the hook because it is known only after AddFrameHook returns.
        w.RemoveFrameHook(*hookId);
        if (ref && !ref->isDestroyPending()) MoveRootNow(*ref);
    });
}

bool IsPersistentScene(const Scene& scene) {
    return scene.name() == kPersistentSceneName;
}

}  // namespace engine
