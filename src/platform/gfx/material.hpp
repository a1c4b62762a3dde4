#pragma once
// Materials: a shader name and named colour, number and texture properties.
//
// Renderers hold shared materials (one object edits all users); MeshRenderer::material() makes a
// per-object copy on first use. Property names follow the shaders' uniforms ("_LitColor").

#include <cstdint>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/draw_list.hpp"

namespace engine {

// Textures are CPU images uploaded by the renderer when their version changes.
using Texture2D = ui::Image2D;

class Material {
public:
    Material() = default;
    Material(std::string name, std::string shaderName)
        : name(std::move(name)), shaderName_(std::move(shaderName)) {}

    std::string name;

    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string shader) { shaderName_ = std::move(shader), ++version_; }

    bool HasColor(const std::string& property) const { return colors_.count(property) != 0; }
    bool HasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    // A missing colour reads as opaque white, a missing number as `fallback`.
    glm::vec4 GetColor(const std::string& property) const;
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    std::shared_ptr<const Texture2D> GetTexture(const std::string& property) const;
    void SetColor(const std::string& property, const glm::vec4& value);
    void SetFloat(const std::string& property, float value);
    void SetTexture(const std::string& property, std::shared_ptr<const Texture2D> texture);
    // Copies every colour and number of `other` over this material's (the shader stays).
    void CopyPropertiesFrom(const Material& other);

    const std::map<std::string, glm::vec4>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, std::shared_ptr<const Texture2D>>& textures() const { return textures_; }

    // Drawn after opaque geometry with alpha blending.
    bool transparent = false;
    // Bumped on every change.
    uint64_t version() const { return version_; }

private:
    std::string shaderName_ = "Toon";
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<const Texture2D>> textures_;
    uint64_t version_ = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
