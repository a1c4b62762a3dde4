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

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/scene_object.hpp"

namespace engine {

template <class T>
class ComponentsUnder {
public:
    // The same list root.GetComponentsInChildren<T>() gives: those on objects active in the
    // hierarchy, depth-first. Valid until the next call.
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
    };
    using Nodes = std::vector<std::unique_ptr<Node>>;

    void Update(Node& node, const SceneObject& object, size_t depth) {
        if (node.filled && node.object == &object && node.stamp == object.subtreeChangedAt()) return;
        node.object = &object;
        node.stamp = object.subtreeChangedAt();
        node.filled = true;
        node.found.clear();
        if (!object.activeInHierarchy()) {
            node.children.clear();
            return;
        }
        ++visited_;
        object.GetComponents(node.found);
        // The previous children, each taken back when its object is still a child. They mostly
        // keep their order (a coin comes, a coin goes), so each is looked for just after the one
        // before it, and by address only when that fails.
        if (spare_.size() <= depth) spare_.resize(depth + 1);
        Nodes& old = spare_[depth];
        old.swap(node.children);
        node.children.clear();
        std::unordered_map<const SceneObject*, size_t> where;
        size_t cursor = 0;
        for (size_t i = 0; i < object.childCount(); ++i) {
            const SceneObject* child = object.child(i);
            size_t at = old.size();
            for (size_t k = cursor; k < old.size() && k < cursor + 4; ++k)
                if (old[k] && old[k]->object == child) {
                    at = k;
                    break;
                }
            if (at == old.size() && old.size() > cursor + 4) {
                if (where.empty())
                    for (size_t k = 0; k < old.size(); ++k)
                        if (old[k]) where.emplace(old[k]->object, k);
                if (const auto it = where.find(child); it != where.end() && old[it->second]) at = it->second;
            }
            std::unique_ptr<Node> next;
            if (at < old.size()) {
                next = std::move(old[at]);
                cursor = at + 1;
            } else {
                next = std::make_unique<Node>();
            }
            Update(*next, *child, depth + 1);
            node.found.insert(node.found.end(), next->found.begin(), next->found.end());
            node.children.push_back(std::move(next));
        }
        // Only now: the deeper levels above used the spare lists of their own depth.
        spare_[depth].clear();
    }

    Node tree_;
    bool scanned_ = false;
    uint64_t scans_ = 0;
    uint64_t visited_ = 0;
    std::vector<T*> empty_;
    // One list of previous children per depth of the walk, kept to spare allocations; a deque,
    // so that growing it for a deeper level leaves the shallower lists where they are.
    std::deque<Nodes> spare_;
};

}  // namespace engine
