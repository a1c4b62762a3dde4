#include "platform/gfx/ui_batch.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

GpuVertex UiVertex(const ui::DrawVertex& d, uint32_t color) {
    GpuVertex v{};
    v.position = {d.position, 0.0f};
    v.normal = {0.0f, 0.0f, 1.0f};
    v.color = color;
    v.uv = d.uv;
    v.occlusion = 1.0f;
    return v;
}

// What the UI shader computes, texture colour times vertex colour, rounded as the frame
// buffer rounds it.
uint32_t Modulate(uint32_t texel, uint32_t vertex) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float t = static_cast<float>(texel >> shift & 0xffu) / 255.0f;
        const float v = static_cast<float>(vertex >> shift & 0xffu) / 255.0f;
        out |= static_cast<uint32_t>(std::lround(t * v * 255.0f)) << shift;
    }
    return out;
}

}  // namespace

bool UiBatch::UniformColour(const ui::Image2D& image, const glm::vec2& lo, const glm::vec2& hi,
                            uint32_t& rgba) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return false;
    // Linear filtering reads the texels either side of u * w - 0.5; the edges clamp. A little
    // slack covers the rounding of interpolated coordinates.
    constexpr float kSlack = 1e-3f;
    auto range = [](float a, float b, int size, int& first, int& last) {
        first = static_cast<int>(std::floor(a * static_cast<float>(size) - 0.5f - kSlack));
        last = static_cast<int>(std::floor(b * static_cast<float>(size) - 0.5f + kSlack)) + 1;
        first = std::clamp(first, 0, size - 1);
        last = std::clamp(last, 0, size - 1);
    };
    Key key{&image, image.version, 0, 0, 0, 0};
    range(lo.x, hi.x, w, key.x0, key.x1);
    range(lo.y, hi.y, h, key.y0, key.y1);
    auto [it, fresh] = uniform_.try_emplace(key, 0);
    if (fresh) {
        uint32_t first = 0;
        std::memcpy(&first, &image.rgba[(static_cast<size_t>(key.y0) * static_cast<size_t>(w) + key.x0) * 4],
                    4);
        bool same = true;
        for (int y = key.y0; y <= key.y1 && same; ++y)
            for (int x = key.x0; x <= key.x1 && same; ++x) {
                uint32_t texel = 0;
                std::memcpy(&texel, &image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + x) * 4],
                            4);
                same = texel == first;
            }
        it->second = same ? 1 + static_cast<uint64_t>(first) : 0;
    }
    if (!it->second) return false;
    rgba = static_cast<uint32_t>(it->second - 1);
    return true;
}

void UiBatch::Build(const ui::DrawList& list) {
    // A cache for one image version at a time is plenty; drop it when it grows past use.
    if (uniform_.size() > 4096) uniform_.clear();
    vertices_.resize(list.vertices.size());
    for (size_t i = 0; i < vertices_.size(); ++i)
        vertices_[i] = UiVertex(list.vertices[i], PackColor(list.vertices[i].color));
    indices_ = list.indices;
    runs_.clear();
    for (size_t ci = 0; ci < list.commands.size(); ++ci) {
        const ui::DrawCommand& cmd = list.commands[ci];
        if (!cmd.indexCount || cmd.firstIndex + cmd.indexCount > list.indices.size()) continue;
        for (uint32_t t = cmd.firstIndex; t + 2 < cmd.firstIndex + cmd.indexCount + 0u; t += 3) {
            const uint32_t* tri = &list.indices[t];
            bool plain = false;
            uint32_t texel = 0xffffffffu;  // no texture: the device binds plain white
            if (tri[0] < list.vertices.size() && tri[1] < list.vertices.size() &&
                tri[2] < list.vertices.size()) {
                if (!cmd.texture) {
                    plain = true;
                } else {
                    glm::vec2 lo(list.vertices[tri[0]].uv), hi(lo);
                    for (int k = 1; k < 3; ++k) {
                        lo = glm::min(lo, list.vertices[tri[k]].uv);
                        hi = glm::max(hi, list.vertices[tri[k]].uv);
                    }
                    plain = UniformColour(*cmd.texture, lo, hi, texel);
                }
            }
            bool opaque = false;
            if (plain) {
                // Vertices of its own, coloured as the texture would have coloured them.
                opaque = true;
                for (int k = 0; k < 3; ++k) {
                    const uint32_t color = Modulate(texel, vertices_[tri[k]].color);
                    opaque = opaque && (color >> 24) == 0xffu;
                    indices_[t + static_cast<uint32_t>(k)] = static_cast<uint32_t>(vertices_.size());
                    vertices_.push_back(UiVertex(list.vertices[tri[k]], color));
                }
            }
            const bool textured = !plain;
            if (!runs_.empty() && runs_.back().command == ci && runs_.back().textured == textured &&
                runs_.back().opaque == opaque) {
                runs_.back().indexCount += 3;
            } else {
                runs_.push_back({ci, t, 3, textured, opaque});
            }
        }
    }
}

}  // namespace engine
