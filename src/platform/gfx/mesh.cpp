/*
 * Derives bounds, flat normals and default attributes from a mesh's vertices and index lists.
 * Indices are used unchecked, so they must stay below the vertex count. RecalculateNormals raises
 * the version itself; after the other methods that is left to the caller.
 */
#include "platform/gfx/mesh.hpp"

#include <glm/geometric.hpp>

namespace engine {

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const glm::vec3& v : vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    for (const auto& s : subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const glm::vec3 n =
                glm::cross(vertices[s[i + 1]] - vertices[s[i]], vertices[s[i + 2]] - vertices[s[i]]);
            const float len = glm::length(n);
            // Dividing by a zero length would give NaN, so the corners of a triangle without area
            // keep the normal they have.
            if (len <= 0.0f) continue;
            for (int k = 0; k < 3; ++k) normals[s[i + k]] = n / len;
        }
    MarkChanged();
}

// An array of the wrong length keeps its leading entries: it is padded with the default or cut to
// fit.
void Mesh::FillDefaults() {
    const size_t n = vertices.size();
    if (normals.size() != n) normals.resize(n, glm::vec3(0.0f, 1.0f, 0.0f));
    if (uv.size() != n) uv.resize(n, glm::vec2(0.0f));
    if (colors.size() != n) colors.resize(n, glm::vec4(1.0f));
    if (occlusion.size() != n) occlusion.resize(n, 1.0f);
}

}  // namespace engine
