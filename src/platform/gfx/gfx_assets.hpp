#pragma once
// Models, materials and shader sources from the content folder, loaded once and shared.
//
//   content/Models/<Name>.json       models (see model_format.hpp)
//   content/Models/Materials.json    materials: { "Name": { "shader": "Toon", "base": "Other",
//                                      "colors": {"_LitColor": "#ffffff"}, "floats": {...},
//                                      "transparent": false } }
//   content/Shaders/<Name>.vert/.frag GLSL bodies; the renderer adds the version line
//   content/Shaders/Shaders.json     shader names as materials spell them -> program file
//
// A model or material that fails to load is reported once, naming the file and the problem,
// and a visible stand-in (a magenta cube, a magenta material) is used instead.

#include <map>
#include <memory>
#include <string>

#include "platform/content/json.hpp"
#include "platform/gfx/material.hpp"
#include "platform/gfx/mesh.hpp"
#include "platform/gfx/model_format.hpp"

namespace engine {

class GfxAssets {
public:
    // A world's assets are its services' (EngineServices::gfxAssets()).
    explicit GfxAssets(std::string contentDir);

    const std::string& contentDir() const { return contentDir_; }
    std::shared_ptr<const LoadedModel> Model(const std::string& name);
    MaterialPtr SharedMaterial(const std::string& name);
    // Loud stand-ins for whatever is missing, one of each per world.
    MaterialPtr FallbackMaterial();
    std::shared_ptr<const LoadedModel> FallbackModel();

    // The program file a material's shader name maps to ("Unlit/GradientShader" -> "Toon");
    // empty when the name is unknown.
    std::string ProgramFor(const std::string& shaderName);
    // Reads content/Shaders/<program>.vert and .frag; false with `error` naming the file.
    bool ShaderSources(const std::string& program, std::string& vertex, std::string& fragment,
                       std::string& error);

private:
    void LoadMaterialTable();
    MaterialPtr BuildMaterial(const std::string& name, int depth);

    std::string contentDir_;
    std::map<std::string, std::shared_ptr<const LoadedModel>> models_;
    std::map<std::string, MaterialPtr> materials_;
    bool materialTableLoaded_ = false;
    Json materialTable_;
    bool shaderTableLoaded_ = false;
    std::map<std::string, std::string> shaderAliases_;
    MaterialPtr fallbackMaterial_;
    std::shared_ptr<const LoadedModel> fallbackModel_;
};

}  // namespace engine
