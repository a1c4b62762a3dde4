#pragma once
// The inverse of a 4x4 matrix by cofactors, with the very sums and products of glm::inverse in
// the very same order (so the same result to the bit, zero signs and all), each column worked
// as one four-lane vector: every lane does the same float operations as the scalar code would,
// at a fraction of the instructions. UI hit tests rebuild an inverse for every rectangle that
// moved since the last test.

#include <glm/mat4x4.hpp>

namespace engine {

glm::mat4 InverseMatrix(const glm::mat4& m);

}  // namespace engine
