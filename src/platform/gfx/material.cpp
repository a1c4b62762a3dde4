/*
 * Stores and looks up a material's properties by name in three separate maps, so a colour and a
 * number may share a name. Reads use find, which adds no entry when a name is missing. Writes
 * raise version_ even when the new value equals the old one.
 */
#include "platform/gfx/material.hpp"

namespace engine {

glm::vec4 Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it != colors_.end() ? it->second : glm::vec4(1.0f);
}

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : fallback;
}

std::shared_ptr<const Texture2D> Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it != textures_.end() ? it->second : nullptr;
}

void Material::SetColor(const std::string& property, const glm::vec4& value) {
    colors_[property] = value;
    ++version_;
}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
    ++version_;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<const Texture2D> texture) {
    textures_[property] = std::move(texture);
    ++version_;
}

// Textures, and names that `other` lacks, stay as they are; version_ rises once for the whole
// copy.
void Material::CopyPropertiesFrom(const Material& other) {
    for (const auto& [k, v] : other.colors_) colors_[k] = v;
    for (const auto& [k, v] : other.floats_) floats_[k] = v;
    ++version_;
}

}  // namespace engine
