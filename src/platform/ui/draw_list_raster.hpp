#pragma once
// Draws a DrawList on the CPU, for tests and for looking at UI without a GPU: textured
// triangles with bilinear sampling, vertex colours, clip rectangles and straight-alpha blending.

#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/draw_list.hpp"

namespace engine::ui {

// A width × height picture (rows bottom to top) of the list over a clear colour.
Image2D RasterizeDrawList(const DrawList& list, int width, int height, glm::vec4 clearColor);
// The pixel at (x, y), origin at the bottom left, as 0..1 colour.
glm::vec4 PixelAt(const Image2D& image, int x, int y);
// Writes a PNG; false when the file cannot be written.
bool WritePng(const Image2D& image, const std::string& path);

}  // namespace engine::ui
