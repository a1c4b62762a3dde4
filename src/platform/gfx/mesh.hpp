#pragma once
// Meshes: vertex arrays and sub-meshes (one index list per material), readable on the CPU.
//
// Besides what every mesh has, meshes built from the voxel model format carry per-vertex colour
// and occlusion, and for each triangle the cube side it lies flat on, so the static batcher can
// drop faces hidden by a neighbouring block.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bounds.hpp"

namespace engine {

// The six sides of a unit cell, in the order the masks use; None for a face inside the cell.
enum class CellSide : uint8_t { PosX, NegX, PosY, NegY, PosZ, NegZ, None };
constexpr int kCellSides = 6;
inline CellSide Opposite(CellSide s) {
    return s == CellSide::None ? s : static_cast<CellSide>(static_cast<int>(s) ^ 1);
}

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;                     // first texture coordinates (may be empty)
    std::vector<glm::vec2> uv2;                    // second texture coordinates (may be empty)
    std::vector<glm::vec4> colors;                 // per-vertex colour (may be empty: white)
    std::vector<float> occlusion;                  // per-vertex ambient light 0..1 (may be empty: 1)
    std::vector<std::vector<uint32_t>> subMeshes;  // triangle lists
    // Per sub-mesh, per triangle: the cell side it lies on (may be empty: none).
    std::vector<std::vector<CellSide>> triangleSides;
    // Bit i set: the mesh covers the whole of side i of its cell (see CellSide).
    uint8_t fullSides = 0;
    // False for meshes whose arrays were released after upload; they cannot be rebuilt.
    bool isReadable = true;

    size_t subMeshCount() const { return subMeshes.size(); }
    size_t triangleCount() const;
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Flat normals from the triangles (each vertex takes the normal of the last face using it).
    void RecalculateNormals();
    // Bumped on every change that needs a new upload; renderers compare it.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }
    // Fills missing optional arrays to the vertex count with their defaults.
    void FillDefaults();

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine
