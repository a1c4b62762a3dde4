#pragma once
// The authored low-poly model format (content/Models/<Name>.json) and its loader.
//
//   { "materials": ["Toon"],                    one material slot per sub-mesh
//     "occlusion": 0.55,                         light left at the model's foot (1: none)
//     "occlusionHeight": 1.0,                    height over which it fades back to 1
//     "parts": [
//       { "shape": "box", "center": [0, 0, 0], "size": [1, 1, 1], "rotation": [0, 0, 0],
//         "color": "#e8b04a", "subMesh": 0, "segments": 8, "omit": ["bottom"] } ] }
//
// "omit" leaves out faces nobody sees (where parts touch, or under a model that stands on
// the ground): "right" (+x), "left", "top" (+y), "bottom", "front" (+z), "back", named before
// the part's rotation; cylinders and cones know only "top" and "bottom" (their caps).
// Shapes: "box"; "wedge" (a ramp: full bottom and back (-z) faces, sloping down to the front);
// "cylinder" and "cone" (along y, `segments` sides); "pyramid" (square base); "sphere" (low
// poly, `segments` around). Every face gets its own vertices (flat shading). A block model
// fills the cell [-0.5, 0.5]^3; faces lying flat on the cell's sides are tagged for culling.

#include <memory>
#include <string>

#include "platform/content/json.hpp"
#include "platform/gfx/mesh.hpp"

namespace engine {

struct LoadedModel {
    std::shared_ptr<Mesh> mesh;
    std::vector<std::string> materials;  // one per sub-mesh
};

// Builds a model from its JSON; null with `error` set when it is malformed.
std::shared_ptr<LoadedModel> BuildModel(const Json& json, const std::string& name, std::string& error);
// Reads and builds content/Models/<name>.json (`file` is the full path).
std::shared_ptr<LoadedModel> LoadModelFile(const std::string& file, const std::string& name,
                                           std::string& error);

// Tags each triangle with the cell side it lies flat on and works out which sides are fully
// covered. Called by the loader; for meshes built in code.
void ClassifyCellSides(Mesh& mesh);

}  // namespace engine
