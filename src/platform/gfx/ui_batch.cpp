#include "platform/gfx/ui_batch.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

GpuVertex UiVertex(const ui::DrawVertex& d, uint32_t color) {
    GpuVertex v{};
    v.position = {d.position, 0.0f};
    // The UI shader reads the shine from the slots the scene's shaders use for light.
    v.normal = {d.shine.x, d.shine.y, d.shine.z};
    v.color = color;
    v.uv = d.uv;
    v.occlusion = d.shine.w;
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

// The texels linear filtering reads for coordinates in [a, b] along an axis of `size` texels:
// t = u * size - 0.5 blends texels floor(t) and floor(t) + 1, the second with weight frac(t).
// Weights under the slack (the rounding of interpolated coordinates) change no 8-bit colour
// and are not counted. The edges clamp.
void TexelRange(float a, float b, int size, int& first, int& last) {
    constexpr float kSlack = 1e-3f;
    const float ta = a * static_cast<float>(size) - 0.5f, tb = b * static_cast<float>(size) - 0.5f;
    first = std::clamp(static_cast<int>(std::floor(ta + kSlack)), 0, size - 1);
    last = std::clamp(static_cast<int>(std::ceil(tb - kSlack)), 0, size - 1);
}

// The texture coordinates an upright rectangle, pixels [p0, p1] showing uv [uv0, uv1], is
// actually sampled at: those of the pixel centres it covers (an edge exactly on a centre counts
// as covering it, whichever way the rasteriser breaks the tie), lowest first.
void SampledUv(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec2& lo, glm::vec2& hi) {
    for (int k = 0; k < 2; ++k) {
        const float c0 = std::ceil(p0[k] - 0.5f) + 0.5f, c1 = std::floor(p1[k] - 0.5f) + 0.5f;
        const float span = p1[k] - p0[k];
        if (c1 < c0 || span <= 0.0f) {
            lo[k] = std::min(uv0[k], uv1[k]), hi[k] = std::max(uv0[k], uv1[k]);
            continue;
        }
        const float a = uv0[k] + (c0 - p0[k]) / span * (uv1[k] - uv0[k]);
        const float b = uv0[k] + (c1 - p0[k]) / span * (uv1[k] - uv0[k]);
        lo[k] = std::min(a, b), hi[k] = std::max(a, b);
    }
}

}  // namespace

bool UiBatch::UniformColour(const ui::Image2D& image, const glm::vec2& lo, const glm::vec2& hi,
                            uint32_t& rgba) {
    const int w = image.width, h = image.height;
    if (!image.complete()) return false;
    Key key{&image, image.version, 0, 0, 0, 0};
    TexelRange(lo.x, hi.x, w, key.x0, key.x1);
    TexelRange(lo.y, hi.y, h, key.y0, key.y1);
    auto [it, fresh] = uniform_.try_emplace(key, 0);
    if (fresh) {
        const uint32_t first = image.Texel(key.x0, key.y0);
        bool same = true;
        for (int y = key.y0; y <= key.y1 && same; ++y)
            for (int x = key.x0; x <= key.x1 && same; ++x) same = image.Texel(x, y) == first;
        it->second = same ? 1 + static_cast<uint64_t>(first) : 0;
    }
    if (!it->second) return false;
    rgba = static_cast<uint32_t>(it->second - 1);
    return true;
}

bool UiBatch::AlongOneAxis(const ui::Image2D& image, const glm::vec2& lo, const glm::vec2& hi, int& axis,
                           int& row) {
    const int w = image.width, h = image.height;
    if (!image.complete()) return false;
    Key key{&image, image.version + (1ull << 63), 0, 0, 0, 0};
    TexelRange(lo.x, hi.x, w, key.x0, key.x1);
    TexelRange(lo.y, hi.y, h, key.y0, key.y1);
    auto [it, fresh] = uniform_.try_emplace(key, 0);
    if (fresh) {
        auto texel = [&](int x, int y) { return image.Texel(x, y); };
        bool rows = true, columns = true;
        for (int y = key.y0; y <= key.y1 && rows; ++y)
            for (int x = key.x0 + 1; x <= key.x1 && rows; ++x) rows = texel(x, y) == texel(key.x0, y);
        for (int x = key.x0; x <= key.x1 && columns; ++x)
            for (int y = key.y0 + 1; y <= key.y1 && columns; ++y) columns = texel(x, y) == texel(x, key.y0);
        // 1 + axis (the texels change along y when each row is one colour) + the other axis's
        // first texel, shifted up; 0 when neither.
        it->second = rows      ? 2 + (static_cast<uint64_t>(key.x0) << 8)
                     : columns ? 1 + (static_cast<uint64_t>(key.y0) << 8)
                               : 0;
    }
    if (!it->second) return false;
    axis = static_cast<int>((it->second & 0xffu) - 1);
    row = static_cast<int>(it->second >> 8);
    return true;
}

void UiBatch::Push(size_t command, bool textured, bool opaque, uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t at = static_cast<uint32_t>(indices_.size());
    indices_.insert(indices_.end(), {a, b, c});
    if (!runs_.empty() && runs_.back().command == command && runs_.back().textured == textured &&
        runs_.back().opaque == opaque && runs_.back().firstIndex + runs_.back().indexCount == at) {
        runs_.back().indexCount += 3;
    } else {
        runs_.push_back({command, at, 3, textured, opaque});
    }
}

void UiBatch::Defer(bool textured, bool opaque, uint32_t a, uint32_t b, uint32_t c) {
    auto& kind = pending_[textured ? 2 : opaque ? 0 : 1];
    kind.insert(kind.end(), {a, b, c});
}

void UiBatch::Flush(size_t command) {
    // Plain parts in one run, blended unless every one of them is opaque (blending an opaque
    // colour changes nothing), then the textured ones.
    const bool opaque = pending_[1].empty();
    for (int k = 0; k < 3; ++k) {
        for (size_t i = 0; i + 2 < pending_[k].size(); i += 3)
            Push(command, k == 2, k < 2 && opaque, pending_[k][i], pending_[k][i + 1], pending_[k][i + 2]);
        pending_[k].clear();
    }
    pendingRects_.clear();
}

void UiBatch::EmitStrips(const ui::Image2D& image, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1,
                         uint32_t color, int k, int other) {
    // Colours change along axis k only: between two texel centres a linear lookup is a straight
    // blend of the two, which vertex colours reproduce. Points where the blend runs on in a
    // straight line (rows of one colour, even ramps) are left out, so strips stay wide.
    const int size = k ? image.height : image.width;
    const float t0 = uv0[k], t1 = uv1[k];
    auto texel = [&](int i) {
        i = std::clamp(i, 0, size - 1);
        const int x = k ? other : i, y = k ? i : other;
        return image.Texel(x, y);
    };
    auto sample = [&](float t) {
        const float s = t * static_cast<float>(size) - 0.5f, base = std::floor(s);
        const uint32_t a = texel(static_cast<int>(base)), b = texel(static_cast<int>(base) + 1);
        glm::vec4 c;
        for (int n = 0; n < 4; ++n) {
            const float ta = static_cast<float>(a >> (8 * n) & 0xffu),
                        tb = static_cast<float>(b >> (8 * n) & 0xffu);
            c[n] = ta + (tb - ta) * (s - base);
        }
        return c;
    };
    // Texture coordinates from t0 to t1 (either way round): the ends and the texel centres between.
    std::vector<float> ts{t0};
    const float lo = std::min(t0, t1), hi = std::max(t0, t1);
    const int first = std::max(0, static_cast<int>(std::floor(lo * static_cast<float>(size))) - 1);
    const int last = std::min(size - 1, static_cast<int>(std::ceil(hi * static_cast<float>(size))) + 1);
    std::vector<float> centres;
    for (int i = first; i <= last; ++i) {
        const float c = (static_cast<float>(i) + 0.5f) / static_cast<float>(size);
        if (c > lo && c < hi) centres.push_back(c);
    }
    if (t1 < t0) std::reverse(centres.begin(), centres.end());
    ts.insert(ts.end(), centres.begin(), centres.end());
    ts.push_back(t1);
    std::vector<glm::vec4> cs(ts.size());
    for (size_t i = 0; i < ts.size(); ++i) cs[i] = sample(ts[i]);
    auto packed = [&](const glm::vec4& c) {
        uint32_t out = 0;
        for (int n = 0; n < 4; ++n) {
            const float v = static_cast<float>(color >> (8 * n) & 0xffu) / 255.0f;
            out |= static_cast<uint32_t>(std::lround(std::clamp(c[n] / 255.0f * v, 0.0f, 1.0f) * 255.0f))
                   << (8 * n);
        }
        return out;
    };
    auto position = [&](size_t i) {
        if (i == 0) return p0[k];
        if (i + 1 == ts.size()) return p1[k];
        return p0[k] + (ts[i] - t0) / (t1 - t0) * (p1[k] - p0[k]);
    };
    size_t from = 0;
    while (from + 1 < ts.size()) {
        // The farthest point that the blend reaches in a straight line.
        size_t to = from + 1;
        while (to + 1 < ts.size()) {
            bool straight = true;
            for (size_t m = from + 1; m <= to && straight; ++m) {
                const float f = (ts[m] - ts[from]) / (ts[to + 1] - ts[from]);
                const glm::vec4 line = cs[from] + (cs[to + 1] - cs[from]) * f;
                straight = glm::all(glm::lessThan(glm::abs(line - cs[m]), glm::vec4(1e-3f)));
            }
            if (!straight) break;
            ++to;
        }
        const uint32_t ca = packed(cs[from]), cb = packed(cs[to]);
        if ((ca >> 24) || (cb >> 24)) {
            glm::vec2 a0(0.0f), a1(0.0f), b0(0.0f), b1(0.0f);
            a0[k] = a1[k] = position(from);
            b0[k] = b1[k] = position(to);
            a0[1 - k] = b0[1 - k] = p0[1 - k];
            a1[1 - k] = b1[1 - k] = p1[1 - k];
            auto vertex = [&](const glm::vec2& p, uint32_t c) {
                vertices_.push_back(UiVertex({p, glm::vec2(0.0f), glm::vec4(0.0f)}, c));
                return static_cast<uint32_t>(vertices_.size() - 1);
            };
            const uint32_t va0 = vertex(a0, ca), va1 = vertex(a1, ca), vb0 = vertex(b0, cb),
                           vb1 = vertex(b1, cb);
            const bool opaque = (ca >> 24) == 0xffu && (cb >> 24) == 0xffu;
            if (opaque && !clipped_) opaqueRects_.emplace_back(glm::min(a0, b1), glm::max(a0, b1));
            Defer(false, opaque, va0, vb0, vb1);
            Defer(false, opaque, va0, vb1, va1);
        }
        from = to;
    }
}

bool UiBatch::Upright(const ui::DrawList& list, uint32_t t, uint32_t end, glm::vec2& p0, glm::vec2& p1,
                      glm::vec2& uv0, glm::vec2& uv1) {
    const auto& lv = list.vertices;
    const auto& li = list.indices;
    if (t + 5 >= end) return false;
    for (uint32_t i = t; i < t + 6; ++i)
        if (li[i] >= lv.size()) return false;
    if (li[t + 3] != li[t] || li[t + 4] != li[t + 2]) return false;
    const ui::DrawVertex &a = lv[li[t]], &b = lv[li[t + 1]], &c = lv[li[t + 2]], &d = lv[li[t + 5]];
    auto corner = [](const ui::DrawVertex& v, const ui::DrawVertex& x, const ui::DrawVertex& y) {
        return v.position.x == x.position.x && v.position.y == y.position.y && v.uv.x == x.uv.x &&
               v.uv.y == y.uv.y;
    };
    const bool upright = a.position.x != c.position.x && a.position.y != c.position.y &&
                         ((corner(b, a, c) && corner(d, c, a)) || (corner(b, c, a) && corner(d, a, c)));
    if (!upright || a.color != b.color || a.color != c.color || a.color != d.color) return false;
    p0 = a.position, p1 = c.position, uv0 = a.uv, uv1 = c.uv;
    for (int k = 0; k < 2; ++k)
        if (p0[k] > p1[k]) std::swap(p0[k], p1[k]), std::swap(uv0[k], uv1[k]);
    return true;
}

void UiBatch::EmitUncovered(size_t command, uint32_t t, glm::vec2 p0, glm::vec2 p1, uint32_t color) {
    // The opaque rectangles drawn later and lying wholly inside this one cut holes in it: the
    // rest is cut into bands between their top and bottom edges, and each band into the spans
    // between them. Every cut lies on an edge of a hole, so together the parts and the holes
    // cover each pixel exactly once, as before.
    std::vector<glm::vec4> holes;
    for (const Cover& c : covers_)
        if ((c.command > command || (c.command == command && c.triangle > t)) && c.rect.x >= p0.x &&
            c.rect.z <= p1.x && c.rect.y >= p0.y && c.rect.w <= p1.y)
            holes.push_back(c.rect);
    std::vector<float> ys{p0.y, p1.y};
    for (const glm::vec4& h : holes) ys.insert(ys.end(), {h.y, h.w});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    auto part = [&](float x0, float y0, float x1, float y1) {
        const uint32_t a = static_cast<uint32_t>(vertices_.size());
        for (const glm::vec2& p :
             {glm::vec2(x0, y0), glm::vec2(x1, y0), glm::vec2(x1, y1), glm::vec2(x0, y1)})
            vertices_.push_back(UiVertex({p, glm::vec2(0.0f), glm::vec4(0.0f)}, color));
        const bool opaque = (color >> 24) == 0xffu;
        Defer(false, opaque, a, a + 1, a + 2);
        Defer(false, opaque, a, a + 2, a + 3);
    };
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const float y0 = ys[i], y1 = ys[i + 1];
        std::vector<std::pair<float, float>> spans;
        for (const glm::vec4& h : holes)
            if (h.y <= y0 && h.w >= y1) spans.emplace_back(h.x, h.z);
        std::sort(spans.begin(), spans.end());
        float x = p0.x;
        for (const auto& [x0, x1] : spans) {
            if (x0 > x) part(x, y0, x0, y1);
            x = std::max(x, x1);
        }
        if (x < p1.x) part(x, y0, p1.x, y1);
    }
}

void UiBatch::Build(const ui::DrawList& list) {
    // A cache for one image version at a time is plenty; drop it when it grows past use.
    if (uniform_.size() > 4096) uniform_.clear();
    vertices_.resize(list.vertices.size());
    for (size_t i = 0; i < vertices_.size(); ++i)
        vertices_[i] = UiVertex(list.vertices[i], PackColor(list.vertices[i].color));
    indices_.clear();
    runs_.clear();
    const auto& lv = list.vertices;
    const auto& li = list.indices;
    auto valid = [&](uint32_t t) {
        return li[t] < lv.size() && li[t + 1] < lv.size() && li[t + 2] < lv.size();
    };
    // A plain triangle's own vertices, coloured as the texture would have coloured them; false
    // when it shows nothing.
    auto plainTriangle = [&](const uint32_t* tri, uint32_t texel, uint32_t(&v)[3], bool& opaque) {
        opaque = true;
        bool invisible = true;
        for (int k = 0; k < 3; ++k) {
            const uint32_t color = Modulate(texel, vertices_[tri[k]].color);
            opaque = opaque && (color >> 24) == 0xffu;
            invisible = invisible && (color >> 24) == 0u;
            v[k] = static_cast<uint32_t>(vertices_.size());
            vertices_.push_back(UiVertex(lv[tri[k]], color));
        }
        return !invisible;
    };
    // Opaque plain rectangles (not clipped): what is drawn under them before them never shows.
    // Textured ones cut holes in the plain rectangles drawn before them (EmitUncovered); all of
    // them count for CoveredRows.
    covers_.clear();
    opaqueRects_.clear();
    for (size_t ci = 0; ci < list.commands.size(); ++ci) {
        const ui::DrawCommand& cmd = list.commands[ci];
        if (cmd.clip || !cmd.indexCount || cmd.firstIndex + cmd.indexCount > li.size()) continue;
        const uint32_t end = cmd.firstIndex + cmd.indexCount;
        for (uint32_t t = cmd.firstIndex; t + 2 < end; t += 3) {
            glm::vec2 p0, p1, uv0, uv1;
            if (!Upright(list, t, end, p0, p1, uv0, uv1)) continue;
            uint32_t texel = 0xffffffffu;  // no texture: plain white
            glm::vec2 lo, hi;
            SampledUv(p0, p1, uv0, uv1, lo, hi);
            if ((!cmd.texture || UniformColour(*cmd.texture, lo, hi, texel)) &&
                Modulate(texel, PackColor(lv[li[t]].color)) >> 24 == 0xffu) {
                if (cmd.texture) covers_.push_back({ci, t, glm::vec4(p0, p1)});
                opaqueRects_.emplace_back(p0, p1);
            }
            t += 3;
        }
    }
    for (size_t ci = 0; ci < list.commands.size(); ++ci) {
        const ui::DrawCommand& cmd = list.commands[ci];
        if (!cmd.indexCount || cmd.firstIndex + cmd.indexCount > li.size()) continue;
        const uint32_t end = cmd.firstIndex + cmd.indexCount;
        clipped_ = cmd.clip;
        for (uint32_t t = cmd.firstIndex; t + 2 < end; t += 3) {
            const uint32_t* tri = &li[t];
            if (!valid(t)) {
                Flush(ci);
                Push(ci, true, false, tri[0], tri[1], tri[2]);
                continue;
            }
            // A shining triangle keeps its own vertices and the textured shader, which draws the band.
            if (lv[tri[0]].shine.z > 0.0f || lv[tri[1]].shine.z > 0.0f || lv[tri[2]].shine.z > 0.0f) {
                Flush(ci);
                Push(ci, true, false, tri[0], tri[1], tri[2]);
                continue;
            }
            // Two triangles (a, b, c), (a, c, d) making an upright rectangle, its texture laid
            // straight on it, one colour: its parts and those of the rectangles before it that
            // it does not overlap may be drawn in any order, so they are gathered and drawn
            // kind by kind, in few runs.
            glm::vec2 p0, p1, uv0, uv1;
            if (cmd.texture && Upright(list, t, end, p0, p1, uv0, uv1)) {
                for (const glm::vec4& r : pendingRects_)
                    if (p0.x < r.z && r.x < p1.x && p0.y < r.w && r.y < p1.y) {
                        Flush(ci);
                        break;
                    }
                pendingRects_.emplace_back(p0, p1);
                glm::vec2 lo, hi;
                SampledUv(p0, p1, uv0, uv1, lo, hi);
                uint32_t texel = 0;
                int axis = 0, other = 0;
                if (UniformColour(*cmd.texture, lo, hi, texel)) {
                    const uint32_t color = Modulate(texel, vertices_[tri[0]].color);
                    if (color >> 24) EmitUncovered(ci, t, p0, p1, color);
                } else if (AlongOneAxis(*cmd.texture, lo, hi, axis, other)) {
                    EmitStrips(*cmd.texture, p0, p1, uv0, uv1, vertices_[tri[0]].color, axis, other);
                } else {
                    Defer(true, false, tri[0], tri[1], tri[2]);
                    Defer(true, false, li[t + 3], li[t + 4], li[t + 5]);
                }
                t += 3;
                continue;
            }
            Flush(ci);
            uint32_t texel = 0xffffffffu;  // no texture: the device binds plain white
            glm::vec2 lo(lv[tri[0]].uv), hi(lo);
            for (int k = 1; k < 3; ++k) lo = glm::min(lo, lv[tri[k]].uv), hi = glm::max(hi, lv[tri[k]].uv);
            if (cmd.texture && !UniformColour(*cmd.texture, lo, hi, texel)) {
                Push(ci, true, false, tri[0], tri[1], tri[2]);
                continue;
            }
            uint32_t v[3];
            bool opaque = false;
            if (plainTriangle(tri, texel, v, opaque)) Push(ci, false, opaque, v[0], v[1], v[2]);
        }
        Flush(ci);
    }
}

int UiBatch::CoveredRows(int width, int height, bool fromTop) const {
    // Row k spans [k, k + 1]. The rectangles covering the next row keep covering the rows after
    // it up to the nearest of their inner edges, so the walk jumps from edge to edge.
    int covered = 0;
    std::vector<std::pair<float, float>> spans;
    while (covered < height) {
        const int row = fromTop ? height - 1 - covered : covered;
        const float y0 = static_cast<float>(row), y1 = y0 + 1.0f;
        int reach = height - covered;
        spans.clear();
        for (const glm::vec4& r : opaqueRects_) {
            if (r.y > y0 || r.w < y1) continue;
            spans.emplace_back(r.x, r.z);
            const int last = fromTop ? height - covered - static_cast<int>(std::ceil(r.y))
                                     : static_cast<int>(std::floor(r.w)) - covered;
            reach = std::min(reach, last);
        }
        std::sort(spans.begin(), spans.end());
        float x = 0.0f;
        for (const auto& [x0, x1] : spans) {
            if (x0 > x) break;
            x = std::max(x, x1);
        }
        if (x < static_cast<float>(width)) break;
        covered += std::max(reach, 1);
    }
    return std::min(covered, height);
}

}  // namespace engine
