#include "platform/core/pose_matrix.hpp"

#include <cstring>

namespace engine {

namespace {

using Lanes = float __attribute__((vector_size(16)));

// a * b for four columns of a and one column of b.
Lanes Times(const Lanes (&a)[4], const glm::vec4& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

glm::mat4 FromColumns(const Lanes (&c)[4]) {
    glm::mat4 out;
    for (int i = 0; i < 4; ++i) std::memcpy(&out[i], &c[i], sizeof c[i]);
    return out;
}

}  // namespace

glm::mat4 PoseMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    // translate(identity, position): the identity's columns, the last one moved by position.
    const Lanes x{1, 0, 0, 0}, y{0, 1, 0, 0}, z{0, 0, 1, 0}, w{0, 0, 0, 1};
    const Lanes moved[4] = {x, y, z, x * position.x + y * position.y + z * position.z + w};
    const glm::mat4 turn = glm::mat4_cast(rotation);
    const Lanes pose[4] = {Times(moved, turn[0]) * scale.x, Times(moved, turn[1]) * scale.y,
                           Times(moved, turn[2]) * scale.z, Times(moved, turn[3])};
    return FromColumns(pose);
}

}  // namespace engine
