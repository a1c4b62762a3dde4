#include "game/destroy_after.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace {
engine::Sequence DestroyLater(engine::Ref<engine::SceneObject> target, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (target) engine::Destroy(target.get());
}
}  // namespace

void DestroyAfter::Start() {
    StartSequence(DestroyLater(engine::Ref<engine::SceneObject>(&sceneObject()), lifeTime));
}

void DestroyAfter::OnDisable() {
    // Destroy defers to the frame's end, so this is safe inside the deactivation walk.
    world().Destroy(&sceneObject());
}
