#pragma once
// The components of one kind under an object, for code that looks for them every frame: the
// subtree is walked again only when something in it changed (SceneObject::subtreeChangedAt),
// so a large HUD that sits still costs a comparison instead of a walk.
//
// Read it between hierarchy walks (from a frame hook or a tick), not from inside an activation:
// halfway through one, the flags of a subtree are not yet all set.

#include <cstdint>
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
        if (!scanned_ || root_ != &root || seenStamp_ != root.subtreeChangedAt()) {
            found_.clear();
            root.GetComponentsInChildren(found_);
            root_ = &root;
            seenStamp_ = root.subtreeChangedAt();
            scanned_ = true;
            ++scans_;
        }
        return found_;
    }

    // How many times the subtree was walked; for tests and profiles.
    uint64_t scans() const { return scans_; }

private:
    const SceneObject* root_ = nullptr;
    uint64_t seenStamp_ = 0;
    bool scanned_ = false;
    uint64_t scans_ = 0;
    std::vector<T*> found_, empty_;
};

}  // namespace engine
