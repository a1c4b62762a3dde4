#include "journey/recycler_manager.hpp"

#include <algorithm>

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
        if (obj) obj->managerIndex_ = SIZE_MAX;
    if (Instance.get() == this) Instance = nullptr;
}

void RecyclerManager::Push(RecyclerAttached& obj) {
    if (obj.managerIndex_ != SIZE_MAX) return;
    obj.managerIndex_ = recycleObjs_.size();
    recycleObjs_.push_back(&obj);
}

void RecyclerManager::Pop(RecyclerAttached& obj) {
    const size_t i = obj.managerIndex_;
    if (i >= recycleObjs_.size() || recycleObjs_[i] != &obj) return;
    obj.managerIndex_ = SIZE_MAX;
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

void RecyclerManager::LateUpdate() {
    walking_ = true;
    // Objects registered during the walk are moved from the next frame on.
    const size_t n = recycleObjs_.size();
    for (size_t i = 0; i < n; ++i)
        if (RecyclerAttached* obj = recycleObjs_[i]) obj->LateMove();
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
