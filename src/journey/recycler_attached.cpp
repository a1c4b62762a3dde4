/*
 * Start and OnDestroy enter and leave RecyclerManager's list, while AttachTo and Detach choose the
 * strip to follow. Both of these also report a change, so that the manager's next walk is not
 * skipped while the strip stands still.
 */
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
    recycler_.Reset(&target);
    transform_ = &transform();
    // Forces a fresh placement even if the strip has not moved since.
    placed_ = false;
    // With the strip at 100 and posOffset 5 this is 105: the object first sits 5 behind its attach
    // point, and with maxDistance 30 it dies once the strip passes 135.
    position = target.position + posOffset;
    offset = transform_->position();
    sceneObject().SetActive(true);
    if (RecyclerManager* m = RecyclerManager::Instance) m->Changed();
}

void RecyclerAttached::Detach() {
    recycler_.Reset();
    placed_ = false;
    sceneObject().SetActive(false);
    if (RecyclerManager* m = RecyclerManager::Instance) m->Changed();
}

float RecyclerAttached::Travelled() const {
    const ChunkRecycler* r = recycler_.get();
    return r ? r->position - position : 0.0f;
}

void RecyclerAttached::Die() {
    world().Destroy(&sceneObject());
}

}  // namespace Tollerby
