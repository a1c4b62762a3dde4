/*
 * Draws a DrawList on the CPU into an image. RasterizeDrawList takes the commands in order, limits
 * each triangle to the clip rectangle and the image, samples the texture at each covered pixel
 * centre and blends the result over what is already there. Colours stay in floating point with
 * straight alpha until the end, when they become bytes. PixelAt and WritePng read images back, and
 * rows run bottom to top throughout until WritePng flips them.
 */
#include "platform/ui/draw_list_raster.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace engine::ui {

namespace {

// Coordinates outside the image take the nearest edge texel, so the image needs at least one
// texel. Texel packs red in the lowest byte and alpha in the highest; the result is scaled to
// 0..1.
glm::vec4 Fetch(const Image2D& t, int x, int y) {
    x = std::clamp(x, 0, t.width - 1);
    y = std::clamp(y, 0, t.height - 1);
    const uint32_t p = t.Texel(x, y);
    return glm::vec4(p & 0xffu, p >> 8 & 0xffu, p >> 16 & 0xffu, p >> 24) / 255.0f;
}

glm::vec4 Sample(const Image2D* t, glm::vec2 uv) {
    // Without a usable texture the sample is white, so the vertex colour comes through unchanged.
    if (!t || !t->complete()) return glm::vec4(1.0f);
    // Texel centres lie at half positions. With width 4 and uv.x 0.5, fx is 1.5, x0 is 1 and ax is
    // 0.5, so texels 1 and 2 count equally.
    const float fx = uv.x * float(t->width) - 0.5f, fy = uv.y * float(t->height) - 0.5f;
    // Floor, not a plain cast, keeps the weights within 0..1 left of the first centre: fx -0.5
    // gives x0 -1 and ax 0.5.
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float ax = fx - float(x0), ay = fy - float(y0);
    // Filtering in premultiplied form keeps transparent texels from darkening edges.
    auto pm = [](glm::vec4 c) { return glm::vec4(glm::vec3(c) * c.a, c.a); };
    const glm::vec4 c = pm(Fetch(*t, x0, y0)) * (1 - ax) * (1 - ay) +
                        pm(Fetch(*t, x0 + 1, y0)) * ax * (1 - ay) +
                        pm(Fetch(*t, x0, y0 + 1)) * (1 - ax) * ay + pm(Fetch(*t, x0 + 1, y0 + 1)) * ax * ay;
    // Back to straight alpha for the caller; a fully transparent sample has no colour to recover
    // and would divide by zero.
    return c.a > 0.0f ? glm::vec4(glm::vec3(c) / c.a, c.a) : glm::vec4(0.0f);
}

}  // namespace

Image2D RasterizeDrawList(const DrawList& list, int width, int height, glm::vec4 clear) {
    std::vector<glm::vec4> px(size_t(width) * size_t(height), clear);
    for (const DrawCommand& cmd : list.commands) {
        int cx0 = 0, cy0 = 0, cx1 = width, cy1 = height;
        // The clip grows outwards to whole pixels: x 10.4 with width 5.2 covers columns 10 to 15.
        // Starting from the image bounds keeps every later write inside px.
        if (cmd.clip) {
            cx0 = std::max(cx0, int(std::floor(cmd.clipRect.x)));
            cy0 = std::max(cy0, int(std::floor(cmd.clipRect.y)));
            cx1 = std::min(cx1, int(std::ceil(cmd.clipRect.x + cmd.clipRect.z)));
            cy1 = std::min(cy1, int(std::ceil(cmd.clipRect.y + cmd.clipRect.w)));
        }
        // Indices left over after the last full triangle are ignored: a count of 7 draws two
        // triangles.
        for (uint32_t i = cmd.firstIndex; i + 3 <= cmd.firstIndex + cmd.indexCount; i += 3) {
            const DrawVertex& a = list.vertices[list.indices[i]];
            const DrawVertex& b = list.vertices[list.indices[i + 1]];
            const DrawVertex& c = list.vertices[list.indices[i + 2]];
            // Twice the signed area, its sign depending on the winding. Near-zero triangles are
            // skipped because the weights divide by it.
            const float area = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                               (b.position.y - a.position.y) * (c.position.x - a.position.x);
            if (std::abs(area) < 1e-8f) continue;
            const int x0 =
                std::max(cx0, int(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
            const int x1 =
                std::min(cx1, int(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
            const int y0 =
                std::max(cy0, int(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
            const int y1 =
                std::min(cy1, int(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                    // Each weight is the area opposite its corner over the whole area. Dividing by
                    // the signed area makes weights positive inside for either winding. For
                    // corners (0,0), (4,0), (0,4), area is 16 and pixel (0,0) gets 0.75, 0.125 and
                    // 0.125.
                    const float w0 = ((b.position.x - p.x) * (c.position.y - p.y) -
                                      (b.position.y - p.y) * (c.position.x - p.x)) /
                                     area;
                    const float w1 = ((c.position.x - p.x) * (a.position.y - p.y) -
                                      (c.position.y - p.y) * (a.position.x - p.x)) /
                                     area;
                    const float w2 = 1.0f - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    const glm::vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
                    const glm::vec4 col =
                        (a.color * w0 + b.color * w1 + c.color * w2) * Sample(cmd.texture.get(), uv);
                    glm::vec4& d = px[size_t(y) * size_t(width) + size_t(x)];
                    // Source over destination in straight alpha: half-opaque white over opaque
                    // black gives alpha 1 and grey 0.5, stored as 128. Dividing by outA undoes the
                    // alpha weighting.
                    const float outA = col.a + d.a * (1.0f - col.a);
                    const glm::vec3 rgb =
                        outA > 0.0f ? (glm::vec3(col) * col.a + glm::vec3(d) * d.a * (1.0f - col.a)) / outA
                                    : glm::vec3(0.0f);
                    d = glm::vec4(rgb, outA);
                }
        }
    }
    Image2D img;
    img.width = width;
    img.height = height;
    img.rgba.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i)
        for (int k = 0; k < 4; ++k)
            img.rgba[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(px[i][k], 0.0f, 1.0f) * 255.0f));
    return img;
}

// Returns channels as 0..1, with y counted from the bottom row; positions outside read the nearest
// edge.
glm::vec4 PixelAt(const Image2D& image, int x, int y) {
    return Fetch(image, x, y);
}

bool WritePng(const Image2D& image, const std::string& path) {
    if (!image.complete()) return false;
    std::vector<uint8_t> expanded;
    const uint8_t* rgba = image.rgba.data();
    if (image.whiteWithAlpha()) {
        // The PNG is written with four channels, so a one-byte image is first filled with white
        // and then given its alphas. The buffer has to outlive the write, as rgba points into it.
        expanded.resize(image.texelCount() * 4, 255);
        for (size_t i = 0; i < image.texelCount(); ++i) expanded[i * 4 + 3] = image.alpha[i];
        rgba = expanded.data();
    }
    // This setting is global to stb and stays on for later writes.
    stbi_flip_vertically_on_write(1);  // our rows run bottom to top
    return stbi_write_png(path.c_str(), image.width, image.height, 4, rgba, image.width * 4) != 0;
}

}  // namespace engine::ui
