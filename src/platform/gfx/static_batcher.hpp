#pragma once
// Merges static mesh renderers (finished blocks, ground, scenery) into a few large meshes.
//
// Space is cut into chunks of kChunkSize cells; each chunk holds one merged mesh per material.
// Renderers on the unit grid (integer position, quarter-turn rotation, unit scale) occupy a
// cell, and a face lying on a cell side is dropped while the neighbouring cell holds a mesh
// that fully covers the facing side. A renderer that appears, leaves or moves dirties only its
// own chunk and, for grid cells on a chunk border, the neighbouring chunk: a newly finished
// block rebuilds one chunk of at most kChunkSize^3 cells, never the whole station.
//
// A face is hidden when the neighbour's faces on the shared side cover it (a whole side, or
// one face of the same shape: two ramps side by side, two half blocks). Within a chunk, flat
// faces of grid-placed pieces that look alike (block sides and tops, rows of roof slopes) merge
// into larger ones (see face_merger.hpp); faces within half a cell of a chunk border with pieces
// on its other side stay as authored, so a chunk never needs its neighbours rebuilt.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/gfx/bounds.hpp"
#include "platform/gfx/facing_groups.hpp"
#include "platform/gfx/material.hpp"
#include "platform/gfx/mesh.hpp"
#include "platform/gfx/render_device.hpp"

namespace engine {

class MeshRenderer;
struct RenderRegistry;

struct CellHash {
    size_t operator()(const glm::ivec3& c) const {
        return static_cast<size_t>(c.x) * 73856093u ^ static_cast<size_t>(c.y) * 19349663u ^
               static_cast<size_t>(c.z) * 83492791u;
    }
};

class StaticBatcher {
public:
    static constexpr int kChunkSize = 16;

    struct Batch {
        MaterialPtr material;
        GpuHandle mesh = 0;
        uint32_t indexCount = 0;
        Bounds bounds;        // of its own vertices
        FacingGroups facing;  // its triangles by the way they face
        bool large = false;   // of a renderer larger than a chunk (the ground)
    };

    // dropDownwardFaces: faces pointing straight down are left out (for cameras that always
    // look down on the world, to whom they are never visible). mergeFaces: flat faces that look
    // alike are merged into larger rectangles (with hidden-face culling only).
    StaticBatcher(IRenderDevice& device, bool cullHiddenFaces, bool dropDownwardFaces = false,
                  bool mergeFaces = false);
    ~StaticBatcher();
    StaticBatcher(const StaticBatcher&) = delete;
    StaticBatcher& operator=(const StaticBatcher&) = delete;

    // Brings the batches up to date with the registry's static renderers.
    void Sync(const RenderRegistry& registry);
    // Calls fn(batch, bounds) for every non-empty batch.
    template <class Fn>
    void ForEachBatch(Fn&& fn) const {
        for (const auto& [key, chunk] : chunks_)
            for (const Batch& b : chunk.batches)
                if (b.indexCount) fn(b, b.bounds);
    }

    size_t rendererCount() const { return entries_.size(); }
    size_t chunkCount() const { return chunks_.size(); }
    // Chunks rebuilt by the last Sync, and triangles now in all batches.
    size_t lastRebuiltChunks() const { return lastRebuilt_; }
    size_t triangleCount() const;

    // An opaque horizontal rectangle at height y, drawn by a large static batch (the ground):
    // nothing behind it can be seen, the sky included.
    struct Floor {
        float y = 0.0f;
        glm::vec2 min{0.0f}, max{0.0f};  // x, z
    };
    const std::vector<Floor>& floors() const { return floors_; }

private:
    struct Entry {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Mesh> mesh;
        uint64_t meshVersion = 0;
        std::vector<MaterialPtr> materials;
        uint64_t transformVersion = 0;
        glm::mat4 world{1.0f};
        glm::ivec3 chunk{0};
        bool onGrid = false;     // holds its cell for hidden-face culling
        bool gridPose = false;   // integer position, quarter turns, unit scale: positions snapped
        bool mergeable = false;  // grid-placed and inside its chunk: its faces may merge
        glm::ivec3 cell{0};
        uint8_t worldFullSides = 0;
        CellSide localToWorld[kCellSides] = {};
        // The faces on each side it does not fully cover, as polygons in the side's plane.
        std::vector<std::vector<glm::vec2>> sideFaces[kCellSides];
        uint64_t seen = 0;
    };
    struct Chunk {
        std::unordered_set<const MeshRenderer*> members;
        // Members placed on the grid: only their faces can meet this chunk's neighbours' exactly.
        size_t gridMembers = 0;
        std::vector<Batch> batches;
        Bounds bounds;
        bool dirty = true;
        std::vector<Floor> floors;
    };

    bool Matches(const Entry& e, MeshRenderer& r) const;
    void Add(MeshRenderer& r);
    void Remove(const MeshRenderer* key);
    void DirtyAround(const Entry& e);
    void DirtyNeighbourChunks(const glm::ivec3& key);
    void CollectSideFaces(Entry& e);
    void RebuildChunk(const glm::ivec3& key, Chunk& chunk);
    bool IsHidden(const Entry& e, CellSide localSide, const glm::vec3 (&world)[3]) const;
    // Whether pieces of a neighbouring chunk may meet a face spanning [lo, hi]: faces there are
    // kept as authored, since what lies on their edges is not known while this chunk is built.
    bool NeighbourMayReach(const glm::ivec3& key, const glm::vec3& lo, const glm::vec3& hi) const;

    IRenderDevice& device_;
    bool cull_;
    bool dropDown_;
    bool merge_;
    uint64_t frame_ = 0;
    uint32_t largeSerial_ = 0;
    size_t lastRebuilt_ = 0;
    std::unordered_map<const MeshRenderer*, Entry> entries_;
    std::unordered_map<glm::ivec3, const MeshRenderer*, CellHash> cells_;
    std::unordered_map<glm::ivec3, Chunk, CellHash> chunks_;
    std::vector<Floor> floors_;
};

}  // namespace engine
