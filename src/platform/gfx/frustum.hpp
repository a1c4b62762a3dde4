#pragma once
// View-frustum test for boxes, from a view-projection matrix (conservative: a box near a corner
// may pass when it is just outside).

#include <array>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "platform/gfx/bounds.hpp"

namespace engine {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection);
        planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    }
    bool Intersects(const Bounds& b) const {
        for (const glm::vec4& p : planes_) {
            const float r =
                b.extents.x * std::abs(p.x) + b.extents.y * std::abs(p.y) + b.extents.z * std::abs(p.z);
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + r < 0.0f) return false;
        }
        return true;
    }

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace engine
