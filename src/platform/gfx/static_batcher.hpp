#pragma once
// Merges static mesh renderers (finished blocks, ground, scenery) into a few large meshes.
//
// Space is cut into chunks of kChunkSize cells; each chunk holds one merged mesh per material.
// Renderers on the unit grid (integer position, quarter-turn rotation, unit scale) occupy a
// cell, and a face lying on a cell side is dropped while the neighbouring cell holds a mesh
// that fully covers the facing side. A renderer that appears, leaves or moves dirties only its
// own chunk and, for grid cells on a chunk border, the neighbouring chunk: a newly finished
// block rebuilds one chunk of at most kChunkSize^3 cells, never the whole station.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/gfx/bounds.hpp"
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
    };

    // dropDownwardFaces: faces pointing straight down are left out (for cameras that always
    // look down on the world, to whom they are never visible).
    StaticBatcher(IRenderDevice& device, bool cullHiddenFaces, bool dropDownwardFaces = false);
    ~StaticBatcher();
    StaticBatcher(const StaticBatcher&) = delete;
    StaticBatcher& operator=(const StaticBatcher&) = delete;

    // Brings the batches up to date with the registry's static renderers.
    void Sync(const RenderRegistry& registry);
    // Calls fn(batch, chunkBounds) for every non-empty batch.
    template <class Fn>
    void ForEachBatch(Fn&& fn) const {
        for (const auto& [key, chunk] : chunks_)
            for (const Batch& b : chunk.batches)
                if (b.indexCount) fn(b, chunk.bounds);
    }

    size_t rendererCount() const { return entries_.size(); }
    size_t chunkCount() const { return chunks_.size(); }
    // Chunks rebuilt by the last Sync, and triangles now in all batches.
    size_t lastRebuiltChunks() const { return lastRebuilt_; }
    size_t triangleCount() const;

private:
    struct Entry {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<Mesh> mesh;
        uint64_t meshVersion = 0;
        std::vector<MaterialPtr> materials;
        uint64_t transformVersion = 0;
        glm::mat4 world{1.0f};
        glm::ivec3 chunk{0};
        bool onGrid = false;
        glm::ivec3 cell{0};
        uint8_t worldFullSides = 0;
        CellSide localToWorld[kCellSides] = {};
        uint64_t seen = 0;
    };
    struct Chunk {
        std::unordered_set<const MeshRenderer*> members;
        std::vector<Batch> batches;
        Bounds bounds;
        bool dirty = true;
    };

    bool Matches(const Entry& e, MeshRenderer& r) const;
    void Add(MeshRenderer& r);
    void Remove(const MeshRenderer* key);
    void DirtyAround(const Entry& e);
    void RebuildChunk(const glm::ivec3& key, Chunk& chunk);
    bool IsHidden(const Entry& e, CellSide localSide) const;

    IRenderDevice& device_;
    bool cull_;
    bool dropDown_;
    uint64_t frame_ = 0;
    uint32_t largeSerial_ = 0;
    size_t lastRebuilt_ = 0;
    std::unordered_map<const MeshRenderer*, Entry> entries_;
    std::unordered_map<glm::ivec3, const MeshRenderer*, CellHash> cells_;
    std::unordered_map<glm::ivec3, Chunk, CellHash> chunks_;
};

}  // namespace engine
