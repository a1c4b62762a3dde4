#pragma once
// A box collider: a box in its object's local space; its world box is what the game reads.

#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/gfx/bounds.hpp"

namespace engine {

class BoxCollider : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // The world-space axis-aligned box around the collider.
    Bounds bounds() const {
        const Transform& t = sceneObject().transform();
        Bounds b{t.TransformPoint(center), {0, 0, 0}};
        const glm::vec3 h = size * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            b.Encapsulate(t.TransformPoint(corner));
        }
        return b;
    }
};

}  // namespace engine
