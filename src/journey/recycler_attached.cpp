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
    placedTransform_ = nullptr;
    position = target.position + posOffset;
    offset = transform().position();
    sceneObject().SetActive(true);
}

void RecyclerAttached::Detach() {
    recycler.Reset();
    placedTransform_ = nullptr;
    sceneObject().SetActive(false);
}

float RecyclerAttached::Travelled() const {
    const ChunkRecycler* r = recycler.get();
    return r ? r->position - position : 0.0f;
}

void RecyclerAttached::Place(const ChunkRecycler& r) {
    engine::Transform& t = transform();
    const float travelled = r.position - position;
    t.SetPosition(offset + glm::vec3(travelled, 0.0f, 0.0f));
    placedTransform_ = &t;
    placedAt_ = r.position;
    placedVersion_ = t.version();
    placedParentVersion_ = t.parent() ? t.parent()->version() : 0;
    if (maxDistance > 0.0f && travelled > maxDistance) Die();
}

void RecyclerAttached::Die() {
    world().Destroy(&sceneObject());
}

}  // namespace Tollerby
