#pragma once
// Scene objects: a name, an active flag, a place in the hierarchy, a transform and components.
//
// A parent owns its children and its components; a scene owns its root objects. Destroy is
// deferred to the end of the frame; until then the object is still there, flagged pending.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

namespace engine {

class Scene;
class World;

class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation and deactivation propagate through the subtree in one walk (see World).
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t i) const { return children_[i].get(); }
    size_t siblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Re-parents this object (nullptr: a root of its scene). With worldPositionStays the world
    // pose is kept; otherwise the local values are kept.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject& ancestor) const;

    // Finds a descendant by a relative path such as "Body/Hand"; "" or "." is this object.
    SceneObject* Find(std::string_view path);
    // The path from the scene root, "Root/Child/Leaf".
    std::string path() const;

    Scene* scene() const { return scene_; }
    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    bool isDestroyPending() const { return destroyPending_; }
    // Changes whenever what GetComponentsInChildren finds here may have changed: an object
    // placed under this one or taken out, children reordered, a component added or removed,
    // an object switched on or off, here or anywhere below. Moves leave it alone.
    uint64_t subtreeChangedAt() const { return subtreeChangedAt_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->template LearnCallbacksOf<T>();
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    // Adds an already made component (the component registry's factories use this).
    Component& AttachComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& ch : children_) ch->template GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Room for the components and children a builder is about to add, so that their lists do not
    // grow a step at a time: a template knows both counts.
    void Reserve(size_t components, size_t children) {
        components_.reserve(components_.size() + components);
        children_.reserve(children_.size() + children);
    }

private:
    friend class World;
    friend class Scene;
    friend class Transform;

    void SetSceneRecursive(Scene* scene);
    // Where this object is in `siblings` (the list that holds it), or siblings.size().
    size_t IndexAmong(const std::vector<std::unique_ptr<SceneObject>>& siblings) const;

    World& world_;
    std::string name_;
    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool attached_ = false;  // placed in a scene (root or child); false while being built
    // Where this object was last seen among its siblings. Siblings that leave before it only
    // move it towards the front, so the search starts here and goes back: a block that leaves
    // a station's thousands of blocks is found a few steps from where it was placed.
    mutable size_t siblingHint_ = 0;
    uint64_t subtreeChangedAt_ = 0;
};

}  // namespace engine
