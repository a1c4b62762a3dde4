#pragma once
// A transform's local matrix, with the very sums and products of glm's translate, mat4_cast,
// matrix product and scale in the very same order (so the same result to the bit), each column
// worked as one four-lane vector: every lane does the same float operations as the scalar code
// would. Every transform that moved rebuilds its world matrix from it when something reads it.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// scale(translate(identity, position) * mat4_cast(rotation), scale), as glm's functions make it.
glm::mat4 PoseMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

}  // namespace engine
