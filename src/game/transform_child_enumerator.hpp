/*
 * Collects pointers to an object's direct children in a separate vector, so a caller can reparent
 * children while walking the result; no children gives an empty vector.
 */
#pragma once
#include <vector>

#include "platform/core/scene_object.hpp"

struct TransformChildEnumerator {
    // The direct children of `t`, in child order.
    static std::vector<engine::Transform*> GetChildren(engine::Transform& t) {
        std::vector<engine::Transform*> out;
        engine::SceneObject& o = t.sceneObject();
        out.reserve(o.childCount());
        for (size_t i = 0; i < o.childCount(); ++i) out.push_back(&o.child(i)->transform());
        return out;
    }
};
