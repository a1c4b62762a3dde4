#include "platform/core/object_pool.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {

namespace {
bool Usable(const SceneObject* o) {
    return o && !o->isDestroyPending();
}
}  // namespace

SceneObject* ObjectPool::Take(SceneObject& parent) {
    if (world().isWalking() || parent.isDestroyPending()) return nullptr;
    while (!kept_.empty()) {
        SceneObject* o = kept_.back().get();
        kept_.pop_back();
        if (!Usable(o)) continue;  // gone with the holder, or on its way
        // Placed as the last child and switched on by the move itself, in one walk.
        o->SetParent(&parent, false);
        return o;
    }
    return nullptr;
}

void ObjectPool::Release(SceneObject& object) {
    if (!hook_) {
        world().Destroy(&object);
        return;
    }
    if (!Usable(&object)) return;
    for (const Ref<SceneObject>& r : released_)
        if (r.get() == &object) return;
    released_.push_back(Ref<SceneObject>(&object));
}

SceneObject* ObjectPool::Holder() {
    if (SceneObject* h = holder_.get(); h && !h->isDestroyPending()) return h;
    if (!sceneObject().scene()) return nullptr;
    SceneObject& h = world().CreateObject("Kept for reuse", nullptr, sceneObject().scene());
    h.SetActive(false);
    holder_.Reset(&h);
    return &h;
}

void ObjectPool::SwitchOffReleased() {
    SceneObject* holder = released_.empty() ? nullptr : Holder();
    for (Ref<SceneObject>& r : released_) {
        SceneObject* o = r.get();
        if (!Usable(o)) continue;
        if (!holder) {
            world().Destroy(o);
            continue;
        }
        // Under the switched-off holder it is off (OnDisable, its sequences stop), and out of
        // its layer, which keeps only what is in use.
        o->SetParent(holder, false);
        kept_.push_back(r);
    }
    released_.clear();
}

void ObjectPool::OnEnable() {
    // After the frame is drawn and before its destroys, the moment a destroyed object would go.
    hook_ = world().AddFrameHook(FramePhase::EndOfFrame, [this](World&) { SwitchOffReleased(); });
}

void ObjectPool::OnDisable() {
    world().RemoveFrameHook(hook_);
    hook_ = 0;
    SwitchOffReleased();
}

void ObjectPool::OnDestroy() {
    for (const Ref<SceneObject>& r : released_)
        if (SceneObject* o = r.get()) world().Destroy(o);
    if (SceneObject* h = holder_.get()) world().Destroy(h);
    released_.clear();
    kept_.clear();
}

}  // namespace engine
