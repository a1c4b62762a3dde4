#pragma once
// A render device for tests that keeps what was uploaded, so the geometry the renderer and the
// static batcher build can be checked on the CPU; it draws nothing.

#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/render_device.hpp"

namespace engine::testing {

struct MeshData {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
};

class RecordingDevice final : public NullRenderDevice {
public:
    std::map<GpuHandle, MeshData> meshes;

    std::string description() const override { return "recording (tests)"; }
    GpuHandle CreateMesh() override {
        const GpuHandle mesh = NullRenderDevice::CreateMesh();
        meshes[mesh];
        return mesh;
    }
    void UploadMesh(GpuHandle mesh, const std::vector<GpuVertex>& vertices,
                    const std::vector<uint32_t>& indices, bool dynamic) override {
        NullRenderDevice::UploadMesh(mesh, vertices, indices, dynamic);
        meshes[mesh] = {vertices, indices};
    }
    void DestroyMesh(GpuHandle mesh) override { meshes.erase(mesh); }
};

// Vertices lying inside an edge of a triangle (T-junctions: where the rasteriser may leave a
// crack), over all the given meshes together.
inline size_t CountTJunctions(const std::vector<const MeshData*>& meshes) {
    std::vector<glm::vec3> points;
    for (const MeshData* m : meshes)
        for (const GpuVertex& v : m->vertices) points.push_back(v.position);
    size_t found = 0;
    for (const MeshData* m : meshes)
        for (size_t t = 0; t + 2 < m->indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 a = m->vertices[m->indices[t + e]].position;
                const glm::vec3 b = m->vertices[m->indices[t + (e + 1) % 3]].position;
                const glm::vec3 d = b - a;
                const float len2 = glm::dot(d, d);
                if (len2 <= 0.0f) continue;
                for (const glm::vec3& p : points) {
                    const float s = glm::dot(p - a, d) / len2;
                    if (s <= 1e-4f || s >= 1.0f - 1e-4f) continue;
                    if (glm::length(a + d * s - p) < 1e-4f) ++found;
                }
            }
    return found;
}

// Twice the area of every triangle, summed per normal direction: equal sums mean the same
// surface, however it is cut up.
inline std::map<std::tuple<int, int, int>, double> AreaByFacing(const std::vector<const MeshData*>& meshes) {
    std::map<std::tuple<int, int, int>, double> area;
    for (const MeshData* m : meshes)
        for (size_t t = 0; t + 2 < m->indices.size(); t += 3) {
            const glm::vec3 a = m->vertices[m->indices[t]].position,
                            b = m->vertices[m->indices[t + 1]].position,
                            c = m->vertices[m->indices[t + 2]].position;
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float len = glm::length(n);
            if (len < 1e-9f) continue;
            const glm::vec3 dir = glm::round(n / len * 100.0f);
            area[{static_cast<int>(dir.x), static_cast<int>(dir.y), static_cast<int>(dir.z)}] += len;
        }
    return area;
}

}  // namespace engine::testing
