#pragma once
// Turning canvases into the renderer's DrawList.
//
// BuildDrawList lays out every canvas of the world and appends, in drawing order, one batch of
// quads per run of graphics that share a texture and a clip rectangle. The atlas holds every
// icon and the plain white used by untextured rectangles, so images batch together; each text
// label brings its own texture, rasterised only when the label changes.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "platform/ui/draw_list.hpp"

namespace engine {
class World;
}

namespace engine::ui {

// Where a graphic writes its vertices; corners and positions are world space (screen pixels).
class UiDrawContext {
public:
    explicit UiDrawContext(DrawList& list) : list_(list) {}

    float alpha = 1.0f;       // product of the canvas groups above
    float pixelScale = 1.0f;  // pixels per canvas unit of the canvas being drawn
    bool clip = false;
    glm::vec4 clipRect{0.0f};  // x, y, width, height in pixels
    // The shine of the graphic being written (brightness 0: none) and the rectangle, in pixels,
    // whose diagonal it sweeps.
    glm::vec3 shine{0.0f};
    glm::vec4 shineRect{0.0f};

    // A quad: corners lower-left, upper-left, upper-right, lower-right; uv (u0, v0, u1, v1)
    // maps lower-left to upper-right.
    void AddQuad(const std::shared_ptr<const Image2D>& texture, const glm::vec2 corners[4], glm::vec4 uv,
                 glm::vec4 color);
    // A convex polygon as a fan around its first vertex.
    void AddFan(const std::shared_ptr<const Image2D>& texture, const glm::vec2* positions,
                const glm::vec2* uvs, int count, glm::vec4 color);

    DrawList& list() { return list_; }

private:
    glm::vec4 ShineAt(glm::vec2 p) const;
    DrawCommand& CommandFor(const std::shared_ptr<const Image2D>& texture, uint32_t indices);
    DrawList& list_;
};

// Clears `out` and fills it with every canvas of the world, lowest sortingOrder first.
void BuildDrawList(World& world, DrawList& out);

}  // namespace engine::ui
