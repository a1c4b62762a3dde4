#include "platform/gfx/gfx_assets.hpp"

#include <fstream>
#include <sstream>

#include "platform/content/content_read.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"

namespace engine {
namespace {

// Leaves `out` untouched when the file cannot be opened. Binary mode keeps line endings as they
// are in the file.
bool ReadText(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Model names are resource keys: plain names and sub-folders only.
bool IsSafeName(const std::string& name) {
    return !name.empty() && Resources::IsSafePath(name);
}

}  // namespace

// Reads nothing yet: the tables and models load when first asked for.
GfxAssets::GfxAssets(std::string contentDir) : contentDir_(std::move(contentDir)) {}

// Created on first use and then shared by every name that failed, so a change made to it shows on
// all of them.
MaterialPtr GfxAssets::FallbackMaterial() {
    // Loud on purpose: whatever wears it is missing something.
    if (!fallbackMaterial_) {
        fallbackMaterial_ = std::make_shared<Material>("Fallback", "Unlit");
        fallbackMaterial_->SetColor("_Color", {1.0f, 0.0f, 1.0f, 1.0f});
    }
    return fallbackMaterial_;
}

// Built from text in the code, so it needs no model file. Its material name, "Fallback", is the
// one SharedMaterial answers without looking in the table.
std::shared_ptr<const LoadedModel> GfxAssets::FallbackModel() {
    if (!fallbackModel_) {
        std::string error;
        fallbackModel_ = BuildModel(Json::parse(R"({"materials":["Fallback"],"occlusion":1,
                                                     "parts":[{"shape":"box","color":"#ff00ff"}]})"),
                                    "Fallback", error);
    }
    return fallbackModel_;
}

std::shared_ptr<const LoadedModel> GfxAssets::Model(const std::string& name) {
    auto it = models_.find(name);
    if (it != models_.end()) return it->second;
    std::string error;
    std::shared_ptr<LoadedModel> model;
    const std::string file = contentDir_ + "/Models/" + name + ".json";
    // The name is checked before any file is opened, so a rejected one never reaches
    // LoadModelFile.
    if (!IsSafeName(name))
        error = "not a model name";
    else
        model = LoadModelFile(file, name, error);
    if (!model) {
        log::Error("model \"{}\" could not be loaded from {}: {}; drawing a stand-in", name, file, error);
        models_[name] = FallbackModel();
        return models_[name];
    }
    models_[name] = model;
    return model;
}

// The flag is set before reading, so a missing or malformed file is reported once and not read
// again for each material.
void GfxAssets::LoadMaterialTable() {
    materialTableLoaded_ = true;
    const std::string file = contentDir_ + "/Models/Materials.json";
    std::string error;
    auto json = ReadJsonFile(file, &error);
    if (!json || !json->is_object()) {
        log::Error("the material table {} could not be read: {}", file, json ? "expected an object" : error);
        // With an empty object every lookup misses, and BuildMaterial reports each name in its
        // usual way.
        materialTable_ = Json::object();
        return;
    }
    materialTable_ = std::move(*json);
}

MaterialPtr GfxAssets::BuildMaterial(const std::string& name, int depth) {
    const std::string file = contentDir_ + "/Models/Materials.json";
    // The depth limit ends circular bases: with A based on B and B on A, the calls stop at depth 9
    // and the null passes back to the first.
    if (depth > 8 || !materialTable_.contains(name) || !materialTable_[name].is_object()) {
        log::Error("material \"{}\" is not in {}; drawing it with the stand-in", name, file);
        return nullptr;
    }
    const Json& def = materialTable_[name];
    auto mat = std::make_shared<Material>(name, "Toon");
    if (def.contains("base") && def["base"].is_string()) {
        MaterialPtr base = BuildMaterial(def["base"].get<std::string>(), depth + 1);
        if (!base) return nullptr;
        mat->SetShaderName(base->shaderName());
        mat->CopyPropertiesFrom(*base);
        mat->transparent = base->transparent;
    }
    if (def.contains("shader") && def["shader"].is_string())
        mat->SetShaderName(def["shader"].get<std::string>());
    // The inherited value is the default here, so an entry that says nothing keeps its base's
    // transparency.
    mat->transparent =
        ReadMemberOr(def, "transparent", mat->transparent, fmt::format("material \"{}\" in {}", name, file));
    FieldContext ctx;
    if (def.contains("colors") && def["colors"].is_object())
        for (const auto& [key, value] : def["colors"].items()) {
            glm::vec4 c;
            std::string err;
            if (!FieldCodec<glm::vec4>::Read(value, c, ctx, err)) {
                log::Error("material \"{}\" in {}: colour \"{}\": {}", name, file, key, err);
                // Only this entry is dropped; the colour keeps its inherited value, if there is
                // one.
                continue;
            }
            mat->SetColor(key, c);
        }
    if (def.contains("floats") && def["floats"].is_object())
        for (const auto& [key, value] : def["floats"].items()) {
            float number = 0.0f;
            if (!NumberAsFloat(value, number)) {
                log::Error("material \"{}\" in {}: number \"{}\" is not a number within range", name, file,
                           key);
                continue;
            }
            mat->SetFloat(key, number);
        }
    return mat;
}

MaterialPtr GfxAssets::SharedMaterial(const std::string& name) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    if (!materialTableLoaded_) LoadMaterialTable();
    // "Fallback" skips the table, where it would need an entry of its own.
    MaterialPtr mat = name == "Fallback" ? FallbackMaterial() : BuildMaterial(name, 0);
    if (!mat) mat = FallbackMaterial();
    materials_[name] = mat;
    return mat;
}

std::string GfxAssets::ProgramFor(const std::string& shaderName) {
    // Marked as loaded before the read, so a broken table is logged once and every name then maps
    // to an empty string.
    if (!shaderTableLoaded_) {
        shaderTableLoaded_ = true;
        const std::string file = contentDir_ + "/Shaders/Shaders.json";
        std::string error;
        auto json = ReadJsonFile(file, &error);
        if (!json || !json->is_object())
            log::Error("the shader table {} could not be read: {}", file,
                       json ? "expected an object" : error);
        else
            for (const auto& [key, value] : json->items())
                if (value.is_string()) shaderAliases_[key] = value.get<std::string>();
    }
    auto it = shaderAliases_.find(shaderName);
    return it != shaderAliases_.end() ? it->second : std::string();
}

// On failure `error` names the file; if only the fragment file is missing, `vertex` has already
// been filled.
bool GfxAssets::ShaderSources(const std::string& program, std::string& vertex, std::string& fragment,
                              std::string& error) {
    const std::string base = contentDir_ + "/Shaders/" + program;
    if (!IsSafeName(program) || !ReadText(base + ".vert", vertex)) {
        error = "cannot read " + base + ".vert";
        return false;
    }
    if (!ReadText(base + ".frag", fragment)) {
        error = "cannot read " + base + ".frag";
        return false;
    }
    return true;
}

}  // namespace engine
