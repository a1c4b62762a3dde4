#pragma once
// What the UI toolkit hands the renderer each frame: textured, tinted quads in screen pixels
// (origin at the bottom left), in draw order, each with an optional clip rectangle.
// Textures are CPU images owned by the toolkit (atlas pages, text runs); the renderer uploads
// a texture when its `version` changes.

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

namespace engine::ui {

// Texels, rows bottom to top, in one of two forms: four bytes each (red, green, blue, alpha),
// or, for a label's glyphs, which are white and differ only in coverage, one byte of alpha
// each: a quarter of the memory, on the GPU too.
struct Image2D {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4; empty when `alpha` holds the texels
    std::vector<uint8_t> alpha;  // width * height: white texels of these alphas
    uint64_t version = 1;        // bump after changing the pixels

    size_t texelCount() const { return size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0); }
    // The texels are white, one byte of alpha each.
    bool whiteWithAlpha() const { return rgba.empty() && !alpha.empty(); }
    // Every texel is there, in either form (an image being filled in may not be yet).
    bool complete() const {
        const size_t n = texelCount();
        return n > 0 && (rgba.size() >= n * 4 || (rgba.empty() && alpha.size() >= n));
    }
    // The texel at (x, y) of a complete image: red in the lowest byte, alpha in the highest.
    uint32_t Texel(int x, int y) const {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        if (rgba.empty()) return 0x00ffffffu | uint32_t(alpha[i]) << 24;
        const uint8_t* p = &rgba[i * 4];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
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
