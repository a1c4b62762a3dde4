#include "journey/recycler_manager.hpp"

#include <algorithm>

#include "journey/chunk_recycler.hpp"
#include "journey/recycler_attached.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby {

void RecyclerManager::Awake() {
    if (Instance && Instance.get() != this)
        engine::log::Warn("RecyclerManager '{}' replaces the one before it", sceneObject().name());
    Instance = this;
    recycleObjs_.reserve(kReserved);
}

void RecyclerManager::OnDestroy() {
    for (RecyclerAttached* obj : recycleObjs_)
        if (obj) {
            Unwatch(*obj);
            obj->managerIndex_ = SIZE_MAX;
        }
    if (Instance.get() == this) Instance = nullptr;
}

void RecyclerManager::Push(RecyclerAttached& obj) {
    if (obj.managerIndex_ != SIZE_MAX) return;
    obj.managerIndex_ = recycleObjs_.size();
    recycleObjs_.push_back(&obj);
    engine::Transform& t = obj.transform();
    if (!t.changeCounter()) t.CountChangesIn(&changes_);
    obj.watched_ = t.changeCounter() == &changes_;
    if (!obj.watched_) ++unwatched_;
    Changed();
}

void RecyclerManager::Unwatch(RecyclerAttached& obj) {
    if (!obj.watched_) {
        --unwatched_;
        return;
    }
    obj.watched_ = false;
    // A second attached component on the same object may still need its transform counted.
    std::vector<RecyclerAttached*> others;
    obj.sceneObject().GetComponents(others);
    for (const RecyclerAttached* other : others)
        if (other != &obj && other->watched_ && other->managerIndex_ != SIZE_MAX) return;
    obj.transform().CountChangesIn(nullptr);
}

void RecyclerManager::Pop(RecyclerAttached& obj) {
    const size_t i = obj.managerIndex_;
    if (i >= recycleObjs_.size() || recycleObjs_[i] != &obj) return;
    obj.managerIndex_ = SIZE_MAX;
    Unwatch(obj);
    if (walking_) {
        // The walk below holds indices into the list: leave a hole and close it afterwards.
        recycleObjs_[i] = nullptr;
        holes_ = true;
        return;
    }
    RecyclerAttached* last = recycleObjs_.back();
    recycleObjs_.pop_back();
    if (last == &obj) return;
    recycleObjs_[i] = last;
    last->managerIndex_ = i;
}

bool RecyclerManager::NothingMoved() const {
    if (changes_ != walkedAt_ || unwatched_ > 0) return false;
    for (const StripAt& s : strips_) {
        const ChunkRecycler* r = s.strip.get();
        if (!r || r->position != s.position) return false;
    }
    return true;
}

void RecyclerManager::NoteStrip(ChunkRecycler& strip) {
    for (const StripAt& s : strips_)
        if (s.strip.get() == &strip) return;
    strips_.push_back({engine::Ref<ChunkRecycler>(&strip), strip.position});
}

void RecyclerManager::LateUpdate() {
    if (NothingMoved()) return;
    // Placements below count as changes too, so the next frame walks once more and finds every
    // object still placed (or sees what else moved meanwhile) before frames are skipped again.
    walkedAt_ = changes_;
    strips_.clear();
    walking_ = true;
    // The strip of the object before and where it stands, and the parent matrix the objects
    // before read. Nothing of the walk moves a strip, and a placement that moves a parent bumps
    // its version; a death may do anything to its object, so both are looked up again after one.
    const ChunkRecycler* lastStrip = nullptr;
    float at = 0.0f;
    engine::Transform::ParentMatrix parent;
    // Objects registered during the walk are moved from the next frame on.
    const size_t n = recycleObjs_.size();
    for (size_t i = 0; i < n; ++i) {
        RecyclerAttached* obj = recycleObjs_[i];
        if (!obj) continue;
        ChunkRecycler* r = obj->recycler_.get();
        if (!r) continue;
        if (r != lastStrip) {
            NoteStrip(*r);
            lastStrip = r;
            at = r->position;
        }
        if (obj->StillPlaced(at) || !obj->Place(at, parent)) continue;
        lastStrip = nullptr;
        parent = {};
    }
    walking_ = false;
    if (!holes_) return;
    holes_ = false;
    size_t kept = 0;
    for (RecyclerAttached* obj : recycleObjs_) {
        if (!obj) continue;
        obj->managerIndex_ = kept;
        recycleObjs_[kept++] = obj;
    }
    recycleObjs_.resize(kept);
}

}  // namespace Tollerby
