#pragma once
// Mesh filters and mesh renderers: which mesh an object shows and with which materials.
// The renderer draws every enabled MeshRenderer whose object is active; static ones are merged.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/gfx/bounds.hpp"

namespace engine {

class MeshFilter : public Component {
public:
    // The mesh's name, as authored ("Block_Cube", "Block_Slope"); also its resource key.
    std::string meshName;
};

class MeshRenderer : public Component {
public:
    // One material name per sub-mesh.
    std::vector<std::string> materials;
    // Static renderers (finished blocks, ground, scenery) are merged into batches.
    bool isStatic = false;
};

}  // namespace engine
