#pragma once
// Mesh filters and mesh renderers: which mesh an object shows and with which materials.
// The renderer draws every enabled MeshRenderer whose object is active; static ones are merged.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/gfx/bounds.hpp"
#include "platform/gfx/gfx_kinds.hpp"
#include "platform/gfx/material.hpp"
#include "platform/gfx/mesh.hpp"
#include "platform/gfx/render_registry.hpp"

namespace engine {

struct LoadedModel;

class MeshFilter : public Component {
public:
    static constexpr uint32_t kKind = gfx::kinds::kMeshFilter;
    using Kinded = MeshFilter;
    MeshFilter() { AddKind(kKind); }

    // The mesh's name, as authored ("Block_Cube", "Block_Slope"); also its resource key
    // (content/Models/<meshName>.json).
    std::string meshName;

    // The mesh drawn: loaded from meshName on first use (a visible stand-in when it cannot be
    // loaded), or the one set in code.
    const std::shared_ptr<Mesh>& sharedMesh();
    // Shows a mesh built or loaded in code; meshName follows the mesh's name.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The authored material names of the loaded model (empty for meshes set in code).
    const std::vector<std::string>& modelMaterials();

private:
    void Resolve();
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<const LoadedModel> model_;
    std::string resolvedName_;
};

class MeshRenderer : public Component {
public:
    static constexpr uint32_t kKind = gfx::kinds::kMeshRenderer;
    using Kinded = MeshRenderer;
    MeshRenderer() { AddKind(kKind); }

    // One material name per sub-mesh (empty: the model's own materials).
    std::vector<std::string> materials;
    // Static renderers (finished blocks, ground, scenery) are merged into batches.
    bool isStatic = false;
    // Moving renderers get a soft round shadow on the ground under them.
    bool contactShadow = true;

    // The material of each sub-mesh, resolved from `materials` (or the model's) on first use.
    const std::vector<MaterialPtr>& sharedMaterials();
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // This object's own copy of its first material, made on first use; edits show on it alone.
    MaterialPtr material();
    // The material drawn for sub-mesh `index` (the last one when there are fewer).
    MaterialPtr MaterialFor(size_t index);

    MeshFilter* filter() const;
    // The world-space box around the object's mesh.
    Bounds bounds() const;

    // Its place in the world's list of enabled renderers (RenderRegistry), kept by that list.
    EnabledListSlot listSlot;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Resolve();
    std::vector<MaterialPtr> shared_;
    std::vector<std::string> resolvedNames_;
    bool resolved_ = false;
    bool ownsFirst_ = false;
};

}  // namespace engine
