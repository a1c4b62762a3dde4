/*
 * Orders siblings, resolves name paths and attaches components within a scene hierarchy, while
 * activation and re-parenting are passed to the World. An object sits in its parent's children_
 * or, as a root, in its scene's roots_; one with neither is in no list. The sibling methods share
 * siblingHint_, which is only where a search starts, so a stale value costs time but not
 * correctness. Scene::Find picks the root and leaves the rest of the path to SceneObject::Find.
 */
#include "platform/core/scene_object.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"
#include "platform/core/world.hpp"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

// Implicit destruction runs in reverse declaration order and would take components_ first, hence
// the explicit clears.
SceneObject::~SceneObject() {
    // Children before components, mirroring the order they were built in.
    children_.clear();
    components_.clear();
}

void SceneObject::SetActive(bool active) {
    world_.SetActive(*this, active);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    world_.SetParent(*this, parent, worldPositionStays);
}

size_t SceneObject::siblingIndex() const {
    if (!parent_ && !scene_) return 0;
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const size_t at = IndexAmong(list);
    return at < list.size() ? at : 0;
}

size_t SceneObject::IndexAmong(const std::vector<std::unique_ptr<SceneObject>>& siblings) const {
    const size_t n = siblings.size();
    if (n == 0) return 0;
    // The list may have shrunk since: a hint of 5 among 3 siblings starts at 2, then tries 1 and
    // 0.
    const size_t from = std::min(siblingHint_, n - 1);
    // Back from the hint first; a reorder may have moved it further on.
    for (size_t i = from + 1; i-- > 0;)
        if (siblings[i].get() == this) return siblingHint_ = i;
    for (size_t i = from + 1; i < n; ++i)
        if (siblings[i].get() == this) return siblingHint_ = i;
    return n;
}

void SceneObject::SetSiblingIndex(size_t index) {
    auto* list = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
    if (!list) return;
    const size_t from = siblingIndex();
    // The index counts after the removal below: moving A from 0 to 2 in A B C gives B C A.
    index = std::min(index, list->size() - 1);
    if (from == index) return;
    auto self = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    siblingHint_ = index;
    world_.MarkSubtreeChanged(parent_);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

SceneObject* SceneObject::Find(std::string_view path) {
    SceneObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Going above a root yields null, which ends the loop whatever path is left.
            current = current->parent_;
            continue;
        }
        SceneObject* next = nullptr;
        for (const auto& ch : current->children_)
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        current = next;
    }
    return current;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_.MarkSubtreeChanged(this);
    if (activeInHierarchy_ && !destroyPending_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have disabled or destroyed the component or switched this object off, so the
        // flags are read again.
        if (c.enabled_ && !c.destroyed_ && activeInHierarchy_) world_.EnableComponent(c);
    } else if (activeInHierarchy_) {
        ++world_.quietArrivals_;
    }
    return c;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_) ch->SetSceneRecursive(scene);
}

Scene::~Scene() = default;

SceneObject* Scene::Find(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != rootName) continue;
        if (slash == std::string::npos) return r.get();
        // Roots may share a name, so a miss below one goes on to the next; SceneObject::Find keeps
        // to the first matching child.
        if (SceneObject* found = r->Find(std::string_view(path).substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
