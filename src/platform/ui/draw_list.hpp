#pragma once
// What the UI toolkit hands the renderer each frame: textured, tinted quads in screen pixels
// (origin at the bottom left), in draw order, each with an optional clip rectangle.
// Textures are CPU images owned by the toolkit (atlas pages, text runs); the renderer uploads
// a texture when its `version` changes.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace engine::ui {

struct Image2D {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows bottom to top
    uint64_t version = 1;       // bump after changing the pixels
};

struct DrawVertex {
    glm::vec2 position;  // pixels
    glm::vec2 uv;
    glm::vec4 color;  // premultiplied by nothing: straight alpha
    // A sweeping band of light (ShineEffect): the band's place along the graphic's diagonal,
    // its width, its brightness (0: no shine) and this vertex's place along the same diagonal.
    glm::vec4 shine{0.0f};
};

struct DrawCommand {
    std::shared_ptr<const Image2D> texture;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;
    glm::vec4 clipRect{0.0f};  // x, y, width, height in pixels
};

struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine::ui
