#include "platform/gfx/static_batcher.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <limits>
#include <map>

#include "platform/core/scene_object.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/render_registry.hpp"

namespace engine {
namespace {

const glm::ivec3 kSideDirection[kCellSides] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                               {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};

CellSide SideOf(const glm::vec3& d) {
    for (int s = 0; s < kCellSides; ++s)
        if (glm::length(d - glm::vec3(kSideDirection[s])) < 1e-3f) return static_cast<CellSide>(s);
    return CellSide::None;
}

// True for a pose that keeps a unit cell on the grid: integer position, a rotation by quarter
// turns, unit scale.
bool IsGridPose(const glm::mat4& m) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float v = std::abs(m[c][r]);
            if (v > 1e-4f && std::abs(v - 1.0f) > 1e-4f) return false;
        }
    for (int r = 0; r < 3; ++r)
        if (std::abs(m[3][r] - std::round(m[3][r])) > 1e-3f) return false;
    return std::abs(glm::determinant(glm::mat3(m)) - 1.0f) < 1e-3f;
}

glm::ivec3 ChunkOf(const glm::vec3& p) {
    return glm::ivec3(glm::floor(p / static_cast<float>(StaticBatcher::kChunkSize)));
}

}  // namespace

StaticBatcher::StaticBatcher(IRenderDevice& device, bool cullHiddenFaces, bool dropDownwardFaces)
    : device_(device), cull_(cullHiddenFaces), dropDown_(dropDownwardFaces) {}

StaticBatcher::~StaticBatcher() {
    for (auto& [key, chunk] : chunks_)
        for (Batch& b : chunk.batches) device_.DestroyMesh(b.mesh);
}

bool StaticBatcher::Matches(const Entry& e, MeshRenderer& r) const {
    if (e.renderer.get() != &r) return false;  // a new renderer at a reused address
    if (e.transformVersion != r.transform().version()) return false;
    MeshFilter* f = r.filter();
    if (!f || f->sharedMesh() != e.mesh || e.mesh->version() != e.meshVersion) return false;
    return r.sharedMaterials() == e.materials;
}

void StaticBatcher::Sync(const RenderRegistry& registry) {
    ++frame_;
    registry.meshRenderers.ForEach([&](MeshRenderer& r) {
        if (!r.isStatic) return;
        auto it = entries_.find(&r);
        if (it != entries_.end() && Matches(it->second, r)) {
            it->second.seen = frame_;
            return;
        }
        if (it != entries_.end()) Remove(&r);
        Add(r);
    });
    std::vector<const MeshRenderer*> gone;
    for (const auto& [key, e] : entries_)
        if (e.seen != frame_) gone.push_back(key);
    for (const MeshRenderer* key : gone) Remove(key);

    lastRebuilt_ = 0;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        Chunk& chunk = it->second;
        if (chunk.members.empty()) {
            for (Batch& b : chunk.batches) device_.DestroyMesh(b.mesh);
            it = chunks_.erase(it);
            continue;
        }
        if (chunk.dirty) {
            RebuildChunk(it->first, chunk);
            ++lastRebuilt_;
        }
        ++it;
    }
}

void StaticBatcher::Add(MeshRenderer& r) {
    MeshFilter* f = r.filter();
    if (!f || !f->sharedMesh()) return;
    Entry e;
    e.renderer.Reset(&r);
    e.mesh = f->sharedMesh();
    e.meshVersion = e.mesh->version();
    e.materials = r.sharedMaterials();
    e.transformVersion = r.transform().version();
    e.world = r.transform().localToWorldMatrix();
    e.chunk = ChunkOf(glm::vec3(e.world[3]));
    // A renderer larger than a chunk (the ground) gets a batch of its own, so the renderer can
    // draw it after what stands on it and the depth test spares most of its pixels.
    const glm::mat3 m(e.world);
    const glm::mat3 absM(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
    const glm::vec3 size = absM * e.mesh->bounds().size();
    if (std::max(size.x, std::max(size.y, size.z)) > static_cast<float>(kChunkSize))
        e.chunk = glm::ivec3(std::numeric_limits<int>::min(), static_cast<int>(++largeSerial_), 0);
    if (!e.mesh->triangleSides.empty() && IsGridPose(e.world)) {
        const glm::ivec3 cell(glm::round(glm::vec3(e.world[3])));
        if (!cells_.count(cell)) {
            e.onGrid = true;
            e.cell = cell;
            cells_[cell] = &r;
            for (int s = 0; s < kCellSides; ++s) {
                const CellSide ws = SideOf(glm::mat3(e.world) * glm::vec3(kSideDirection[s]));
                e.localToWorld[s] = ws;
                if (e.mesh->fullSides & (1u << s) && ws != CellSide::None)
                    e.worldFullSides |= static_cast<uint8_t>(1u << static_cast<int>(ws));
            }
        }
    }
    Chunk& chunk = chunks_[e.chunk];
    chunk.members.insert(&r);
    chunk.dirty = true;
    e.seen = frame_;
    auto [it, inserted] = entries_.emplace(&r, std::move(e));
    DirtyAround(it->second);
}

void StaticBatcher::Remove(const MeshRenderer* key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    if (e.onGrid) cells_.erase(e.cell);
    auto cit = chunks_.find(e.chunk);
    if (cit != chunks_.end()) {
        cit->second.members.erase(key);
        cit->second.dirty = true;
    }
    DirtyAround(e);
    entries_.erase(it);
}

void StaticBatcher::DirtyAround(const Entry& e) {
    if (!e.onGrid || !cull_) return;
    for (const glm::ivec3& d : kSideDirection) {
        const glm::ivec3 k = ChunkOf(glm::vec3(e.cell + d));
        // Only a neighbour block in another chunk can have a face that this one hides.
        if (k == e.chunk || !cells_.count(e.cell + d)) continue;
        auto it = chunks_.find(k);
        if (it != chunks_.end()) it->second.dirty = true;
    }
}

bool StaticBatcher::IsHidden(const Entry& e, CellSide localSide) const {
    if (!cull_ || !e.onGrid || localSide == CellSide::None) return false;
    const CellSide ws = e.localToWorld[static_cast<int>(localSide)];
    if (ws == CellSide::None) return false;
    auto it = cells_.find(e.cell + kSideDirection[static_cast<int>(ws)]);
    if (it == cells_.end()) return false;
    const Entry& other = entries_.at(it->second);
    return (other.worldFullSides >> static_cast<int>(Opposite(ws))) & 1u;
}

void StaticBatcher::RebuildChunk(const glm::ivec3& key, Chunk& chunk) {
    (void)key;
    struct Builder {
        std::vector<GpuVertex> vertices;
        std::vector<uint32_t> indices;
    };
    // Ordered by material name so batches keep a stable draw order between rebuilds.
    std::map<std::pair<std::string, const Material*>, std::pair<MaterialPtr, Builder>> builders;
    bool boundsSet = false;
    std::vector<int32_t> remap;
    for (const MeshRenderer* member : chunk.members) {
        const Entry& e = entries_.at(member);
        const Mesh& mesh = *e.mesh;
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(e.world));
        for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
            MaterialPtr mat =
                e.materials.empty() ? nullptr : e.materials[std::min(s, e.materials.size() - 1)];
            if (!mat) continue;
            auto& slot = builders[{mat->name, mat.get()}];
            slot.first = mat;
            Builder& b = slot.second;
            remap.assign(mesh.vertices.size(), -1);
            const auto& idx = mesh.subMeshes[s];
            const auto* sides = s < mesh.triangleSides.size() ? &mesh.triangleSides[s] : nullptr;
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                if (sides && t / 3 < sides->size() && IsHidden(e, (*sides)[t / 3])) continue;
                if (dropDown_) {
                    const glm::vec3 a(e.world * glm::vec4(mesh.vertices[idx[t]], 1.0f));
                    const glm::vec3 n =
                        glm::cross(glm::vec3(e.world * glm::vec4(mesh.vertices[idx[t + 1]], 1.0f)) - a,
                                   glm::vec3(e.world * glm::vec4(mesh.vertices[idx[t + 2]], 1.0f)) - a);
                    const float len = glm::length(n);
                    if (len > 0.0f && n.y < -0.999f * len) continue;
                }
                for (int k = 0; k < 3; ++k) {
                    const uint32_t vi = idx[t + k];
                    if (remap[vi] < 0) {
                        remap[vi] = static_cast<int32_t>(b.vertices.size());
                        GpuVertex v;
                        v.position = glm::vec3(e.world * glm::vec4(mesh.vertices[vi], 1.0f));
                        v.normal =
                            glm::normalize(normalMatrix * (vi < mesh.normals.size() ? mesh.normals[vi]
                                                                                    : glm::vec3(0, 1, 0)));
                        v.color = PackColor(vi < mesh.colors.size() ? mesh.colors[vi] : glm::vec4(1.0f));
                        v.uv = vi < mesh.uv.size() ? mesh.uv[vi] : glm::vec2(0.0f);
                        v.occlusion = vi < mesh.occlusion.size() ? mesh.occlusion[vi] : 1.0f;
                        b.vertices.push_back(v);
                        if (!boundsSet) chunk.bounds = {v.position, glm::vec3(0.0f)}, boundsSet = true;
                        chunk.bounds.Encapsulate(v.position);
                    }
                    b.indices.push_back(static_cast<uint32_t>(remap[vi]));
                }
            }
        }
    }
    // Reuse the chunk's GPU meshes where there are enough.
    std::vector<Batch> old = std::move(chunk.batches);
    chunk.batches.clear();
    size_t reuse = 0;
    for (auto& [k, slot] : builders) {
        Batch batch;
        batch.material = slot.first;
        batch.mesh = reuse < old.size() ? old[reuse++].mesh : device_.CreateMesh();
        batch.indexCount = static_cast<uint32_t>(slot.second.indices.size());
        device_.UploadMesh(batch.mesh, slot.second.vertices, slot.second.indices, false);
        chunk.batches.push_back(batch);
    }
    for (; reuse < old.size(); ++reuse) device_.DestroyMesh(old[reuse].mesh);
    chunk.dirty = false;
}

size_t StaticBatcher::triangleCount() const {
    size_t n = 0;
    ForEachBatch([&](const Batch& b, const Bounds&) { n += b.indexCount / 3; });
    return n;
}

}  // namespace engine
