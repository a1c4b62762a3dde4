#pragma once
// The components of one kind under an object, for code that looks for them every frame. It keeps
// what each object of the subtree held as of that object's change stamp
// (SceneObject::subtreeChangedAt), and after a change walks only the objects whose stamp moved:
// coins flying in and out of one branch of a large HUD cost a look at that branch's children,
// and a HUD that sits still costs a comparison.
//
// An object's address and stamp together name what lies below it: a stamp is handed to one chain
// of live objects at a time, so an object freed and another made at the same address never share
// one (both unstamped means neither ever held a component or a child, so both hold nothing).
//
// Read it between hierarchy walks (from a frame hook or a tick), not from inside an activation:
// halfway through one, the flags of a subtree are not yet all set.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/scene_object.hpp"

namespace engine {

// Keeps every component found; a kept list of fewer (those a test admits) is cheaper to keep.
struct KeepEvery {
    template <class T>
    bool operator()(const T&) const {
        return true;
    }
};

// `Keep` is a stateless test of a component; whatever it reads must change only with the tree,
// or whoever changes it calls Forget (as a graphic starting to catch pointers tells its canvas).
template <class T, class Keep = KeepEvery>
class ComponentsUnder {
public:
    // The same list root.GetComponentsInChildren<T>() gives, of those Keep admits: those on
    // objects active in the hierarchy, depth-first. Valid until the next call.
    const std::vector<T*>& Active(const SceneObject& root) {
        // Switching an ancestor of the root off or on stamps nothing below it; while the root is
        // off the walk finds nothing, and once it is back on the subtree is as it was left.
        if (!root.activeInHierarchy()) {
            empty_.clear();
            return empty_;
        }
        if (!scanned_ || tree_.object != &root || tree_.stamp != root.subtreeChangedAt()) {
            if (tree_.object != &root) tree_ = Node{};
            Update(tree_, root, 0);
            scanned_ = true;
            ++scans_;
        }
        return tree_.found;
    }
    // Drops what it holds: the next call walks the whole tree.
    void Forget() {
        tree_ = Node{};
        scanned_ = false;
    }

    // How many times something below the root had changed when asked; for tests and profiles.
    uint64_t scans() const { return scans_; }
    // How many objects had their components looked at, over all the scans; for tests and profiles.
    uint64_t objectsVisited() const { return visited_; }

private:
    // What one object and its subtree held at `stamp`.
    struct Node {
        const SceneObject* object = nullptr;
        uint64_t stamp = 0;
        bool filled = false;
        std::vector<T*> found;  // this object's, then its children's, depth-first
        // In child order; empty while the object is off. Held by pointer so that a branch of many
        // children reshuffles pointers, not whole nodes.
        std::vector<std::unique_ptr<Node>> children;

        bool Holds(const SceneObject& o) const {
            return filled && object == &o && stamp == o.subtreeChangedAt();
        }
    };
    using Nodes = std::vector<std::unique_ptr<Node>>;

    // Where `child` was among the previous children `old`, or old.size(). They mostly keep their
    // order (a coin comes, a coin goes), so it is looked for just after the one before it, and by
    // address only when that fails.
    size_t Previous(const Nodes& old, size_t cursor, const SceneObject* child,
                    std::unordered_map<const SceneObject*, size_t>& where) {
        const size_t near = std::min(old.size(), cursor + 4);
        for (size_t k = cursor; k < near; ++k)
            if (old[k] && old[k]->object == child) return k;
        if (old.size() <= near) return old.size();
        if (where.empty())
            for (size_t k = 0; k < old.size(); ++k)
                if (old[k]) where.emplace(old[k]->object, k);
        const auto it = where.find(child);
        return it != where.end() && old[it->second] ? it->second : old.size();
    }

    // The object's components that are a T. Whether a component is one depends on its type
    // alone, so for the types found by a dynamic_cast the answer is remembered for each type met:
    // a coin's few components, met again and again, cost a look in a small table each.
    void Collect(const SceneObject& object, std::vector<T*>& out) {
        if constexpr (FoundByKind<T> || std::is_same_v<T, Component>) {
            object.GetComponents(out);
        } else {
            components_.clear();
            object.GetComponents(components_);
            for (Component* c : components_)
                if (IsA(*c)) out.push_back(dynamic_cast<T*>(c));
        }
    }
    bool IsA(const Component& c) {
        const std::type_info* type = &typeid(c);
        if (types_.empty()) types_.resize(64);
        const size_t mask = types_.size() - 1;
        for (size_t at = (reinterpret_cast<uintptr_t>(type) >> 4) & mask;; at = (at + 1) & mask) {
            TypeSeen& seen = types_[at];
            if (seen.type == type) return seen.is;
            if (seen.type) continue;
            const bool is = dynamic_cast<const T*>(&c) != nullptr;
            seen = {type, is};
            // Kept at most half full, so a look ends soon at an empty slot.
            if (++typeCount_ * 2 > types_.size()) Rehash();
            return is;
        }
    }
    void Rehash() {
        std::vector<TypeSeen> old(types_.size() * 2);
        old.swap(types_);
        const size_t mask = types_.size() - 1;
        for (const TypeSeen& seen : old) {
            if (!seen.type) continue;
            size_t at = (reinterpret_cast<uintptr_t>(seen.type) >> 4) & mask;
            while (types_[at].type) at = (at + 1) & mask;
            types_[at] = seen;
        }
    }

    static bool SameChildren(const Node& node, const SceneObject& object) {
        if (node.children.size() != object.childCount()) return false;
        for (size_t i = 0; i < node.children.size(); ++i)
            if (node.children[i]->object != object.child(i)) return false;
        return true;
    }

    void Update(Node& node, const SceneObject& object, size_t depth) {
        node.object = &object;
        node.stamp = object.subtreeChangedAt();
        node.filled = true;
        node.found.clear();
        if (!object.activeInHierarchy()) {
            for (std::unique_ptr<Node>& gone : node.children) Recycle(std::move(gone));
            node.children.clear();
            return;
        }
        ++visited_;
        Collect(object, node.found);
        if constexpr (!std::is_same_v<Keep, KeepEvery>)
            std::erase_if(node.found, [](const T* t) { return !Keep{}(*t); });
        // The usual change in a busy branch: one of its children switched on or off, or changed
        // below; the children themselves are those of last time, in the same order.
        if (SameChildren(node, object)) {
            for (size_t i = 0; i < node.children.size(); ++i) {
                Node& next = *node.children[i];
                const SceneObject& child = *object.child(i);
                if (!next.Holds(child)) Update(next, child, depth + 1);
                if (!next.found.empty())
                    node.found.insert(node.found.end(), next.found.begin(), next.found.end());
            }
            return;
        }
        // The previous children, each taken back when its object is still a child.
        if (spare_.size() <= depth) spare_.resize(depth + 1);
        Nodes& old = spare_[depth];
        old.swap(node.children);
        node.children.clear();
        node.children.reserve(object.childCount());
        std::unordered_map<const SceneObject*, size_t> where;
        size_t cursor = 0;
        for (size_t i = 0; i < object.childCount(); ++i) {
            const SceneObject* child = object.child(i);
            const size_t at = Previous(old, cursor, child, where);
            std::unique_ptr<Node> next;
            if (at < old.size()) {
                next = std::move(old[at]);
                cursor = at + 1;
            } else {
                next = TakeNode();
            }
            // Most children of a busy branch are as they were: only the changed ones are walked.
            if (!next->Holds(*child)) Update(*next, *child, depth + 1);
            if (!next->found.empty())
                node.found.insert(node.found.end(), next->found.begin(), next->found.end());
            node.children.push_back(std::move(next));
        }
        // Only now: the deeper levels above used the spare lists of their own depth.
        for (std::unique_ptr<Node>& gone : spare_[depth])
            if (gone) Recycle(std::move(gone));
        spare_[depth].clear();
    }

    // Nodes of objects that left, blank again as new ones are but keeping the room of their
    // lists: the coins flying into a HUD reuse the nodes of those that landed before them.
    std::unique_ptr<Node> TakeNode() {
        if (freeNodes_.empty()) return std::make_unique<Node>();
        std::unique_ptr<Node> node = std::move(freeNodes_.back());
        freeNodes_.pop_back();
        return node;
    }
    void Recycle(std::unique_ptr<Node> node) {
        for (std::unique_ptr<Node>& child : node->children)
            if (child) Recycle(std::move(child));
        node->children.clear();
        node->found.clear();
        node->object = nullptr;
        node->stamp = 0;
        node->filled = false;
        freeNodes_.push_back(std::move(node));
    }

    Node tree_;
    bool scanned_ = false;
    uint64_t scans_ = 0;
    uint64_t visited_ = 0;
    std::vector<T*> empty_;
    // Whether each component type met is a T (see Collect), in a table addressed by the type.
    struct TypeSeen {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    std::vector<TypeSeen> types_;
    size_t typeCount_ = 0;
    std::vector<Component*> components_;
    // One list of previous children per depth of the walk, kept to spare allocations; a deque,
    // so that growing it for a deeper level leaves the shallower lists where they are.
    std::deque<Nodes> spare_;
    Nodes freeNodes_;
};

}  // namespace engine
