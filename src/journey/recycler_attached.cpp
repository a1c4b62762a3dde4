#include "journey/recycler_attached.hpp"

#include "journey/chunk_recycler.hpp"
#include "journey/recycler_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {

void RecyclerAttached::Start() {
    if (RecyclerManager* m = RecyclerManager::Instance) {
        m->Push(*this);
        return;
    }
    engine::log::Error("'{}' is attached to the track but there is no RecyclerManager; it stays where it is",
                       sceneObject().name());
}

void RecyclerAttached::OnDestroy() {
    if (RecyclerManager* m = RecyclerManager::Instance) m->Pop(*this);
}

void RecyclerAttached::AttachTo(ChunkRecycler& target, float posOffset) {
    recycler.Reset(&target);
    position = target.position + posOffset;
    offset = transform().position();
    sceneObject().SetActive(true);
}

void RecyclerAttached::Detach() {
    recycler.Reset();
    sceneObject().SetActive(false);
}

float RecyclerAttached::Travelled() const {
    const ChunkRecycler* r = recycler.get();
    return r ? r->position - position : 0.0f;
}

void RecyclerAttached::LateMove() {
    const ChunkRecycler* r = recycler.get();
    if (!r) return;
    const float travelled = r->position - position;
    transform().SetPosition(offset + glm::vec3(travelled, 0.0f, 0.0f));
    if (maxDistance > 0.0f && travelled > maxDistance) Die();
}

void RecyclerAttached::Die() {
    world().Destroy(&sceneObject());
}

}  // namespace Tollerby
