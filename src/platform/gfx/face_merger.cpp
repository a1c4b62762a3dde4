#include "platform/gfx/face_merger.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace engine {
namespace {

// The in-plane axes of a face whose normal lies on `axis`: (u, v).
constexpr int kU[3] = {2, 0, 0};
constexpr int kV[3] = {1, 2, 1};

glm::vec2 PlaneCoords(int axis, const glm::vec3& p) {
    return {p[kU[axis]], p[kV[axis]]};
}

glm::vec3 Compose(int axis, float w, float u, float v) {
    glm::vec3 p(0.0f);
    p[axis] = w;
    p[kU[axis]] = u;
    p[kV[axis]] = v;
    return p;
}

// Equal in everything the shaders draw from (untextured batches only get merged, so the
// texture coordinates do not count).
bool SameShade(const GpuVertex& a, const GpuVertex& b) {
    return a.normal == b.normal && a.color == b.color && a.occlusion == b.occlusion;
}

bool ConstantAlongU(const RectFace& r) {
    return SameShade(r.corner[0], r.corner[1]) && SameShade(r.corner[3], r.corner[2]);
}
bool ConstantAlongV(const RectFace& r) {
    return SameShade(r.corner[0], r.corner[3]) && SameShade(r.corner[1], r.corner[2]);
}

glm::vec4 Unpack(uint32_t c) {
    return glm::vec4(static_cast<float>(c & 0xffu), static_cast<float>(c >> 8 & 0xffu),
                     static_cast<float>(c >> 16 & 0xffu), static_cast<float>(c >> 24 & 0xffu)) /
           255.0f;
}

// The attributes at (s, t) across the rectangle's corners; values equal at the corners are
// copied, so merged faces keep them bit for bit.
GpuVertex Blend(const RectFace& r, float s, float t) {
    const GpuVertex* c = r.corner;
    GpuVertex out = c[0];
    auto mix2 = [&](auto a, auto b, auto cc, auto d) {
        return (a * (1.0f - s) + b * s) * (1.0f - t) + (d * (1.0f - s) + cc * s) * t;
    };
    if (!(c[0].normal == c[1].normal && c[0].normal == c[2].normal && c[0].normal == c[3].normal))
        out.normal = glm::normalize(mix2(c[0].normal, c[1].normal, c[2].normal, c[3].normal));
    if (!(c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color))
        out.color =
            PackColor(mix2(Unpack(c[0].color), Unpack(c[1].color), Unpack(c[2].color), Unpack(c[3].color)));
    if (!(c[0].occlusion == c[1].occlusion && c[0].occlusion == c[2].occlusion &&
          c[0].occlusion == c[3].occlusion))
        out.occlusion = mix2(c[0].occlusion, c[1].occlusion, c[2].occlusion, c[3].occlusion);
    out.uv = mix2(c[0].uv, c[1].uv, c[2].uv, c[3].uv);
    out.position = Compose(r.axis, r.w, r.u0 + (r.u1 - r.u0) * s, r.v0 + (r.v1 - r.v0) * t);
    return out;
}

}  // namespace

glm::vec3 SnapToGrid(const glm::vec3& p) {
    return glm::round(p * 1024.0f) / 1024.0f;
}

bool RectFace::FromQuad(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, const GpuVertex& d,
                        RectFace& out) {
    const GpuVertex* q[4] = {&a, &b, &c, &d};
    int axis = -1;
    for (int k = 0; k < 3 && axis < 0; ++k)
        if (a.position[k] == b.position[k] && a.position[k] == c.position[k] &&
            a.position[k] == d.position[k])
            axis = k;
    if (axis < 0) return false;
    glm::vec2 lo(PlaneCoords(axis, a.position)), hi(lo);
    for (const GpuVertex* v : q) {
        lo = glm::min(lo, PlaneCoords(axis, v->position));
        hi = glm::max(hi, PlaneCoords(axis, v->position));
    }
    if (!(lo.x < hi.x && lo.y < hi.y)) return false;
    // Each vertex on its own corner of the rectangle.
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = PlaneCoords(axis, q[i]->position);
        if ((p.x != lo.x && p.x != hi.x) || (p.y != lo.y && p.y != hi.y)) return false;
        const int slot = p.y == lo.y ? (p.x == lo.x ? 0 : 1) : (p.x == hi.x ? 2 : 3);
        if (seen & (1 << slot)) return false;
        seen |= 1 << slot;
        out.corner[slot] = *q[i];
        out.authored[i] = *q[i];
    }
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    out.axis = static_cast<uint8_t>(axis);
    out.positive = n[axis] > 0.0f;
    out.w = a.position[axis];
    out.u0 = lo.x, out.u1 = hi.x, out.v0 = lo.y, out.v1 = hi.y;
    out.faces = 1;
    return true;
}

void MergeRects(std::vector<RectFace>& rects) {
    auto pass = [&rects](bool alongU) {
        std::vector<size_t> order(rects.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(), [&](size_t i, size_t j) {
            const RectFace &a = rects[i], &b = rects[j];
            if (alongU)
                return std::tie(a.axis, a.positive, a.w, a.v0, a.v1, a.u0) <
                       std::tie(b.axis, b.positive, b.w, b.v0, b.v1, b.u0);
            return std::tie(a.axis, a.positive, a.w, a.u0, a.u1, a.v0) <
                   std::tie(b.axis, b.positive, b.w, b.u0, b.u1, b.v0);
        });
        std::vector<RectFace> out;
        out.reserve(rects.size());
        for (size_t i : order) {
            RectFace& r = rects[i];
            if (!out.empty()) {
                RectFace& cur = out.back();
                const bool samePlane = cur.axis == r.axis && cur.positive == r.positive && cur.w == r.w;
                const bool canMerge = samePlane && cur.mergeable && r.mergeable;
                if (alongU && canMerge && cur.v0 == r.v0 && cur.v1 == r.v1 && cur.u1 == r.u0 &&
                    ConstantAlongU(cur) && ConstantAlongU(r) && SameShade(cur.corner[1], r.corner[0]) &&
                    SameShade(cur.corner[2], r.corner[3])) {
                    cur.u1 = r.u1;
                    cur.corner[1] = r.corner[1];
                    cur.corner[2] = r.corner[2];
                    cur.faces += r.faces;
                    continue;
                }
                if (!alongU && canMerge && cur.u0 == r.u0 && cur.u1 == r.u1 && cur.v1 == r.v0 &&
                    ConstantAlongV(cur) && ConstantAlongV(r) && SameShade(cur.corner[3], r.corner[0]) &&
                    SameShade(cur.corner[2], r.corner[1])) {
                    cur.v1 = r.v1;
                    cur.corner[3] = r.corner[3];
                    cur.corner[2] = r.corner[2];
                    cur.faces += r.faces;
                    continue;
                }
            }
            out.push_back(r);
        }
        rects = std::move(out);
    };
    pass(true);
    pass(false);
}

void PlanePoints::Add(const glm::vec3& p) {
    for (uint8_t axis = 0; axis < 3; ++axis) byPlane_[{axis, p[axis]}].push_back(PlaneCoords(axis, p));
}

void PlanePoints::OnEdges(const RectFace& r, std::vector<glm::vec2>& out) const {
    out.clear();
    auto it = byPlane_.find({r.axis, r.w});
    if (it == byPlane_.end()) return;
    for (const glm::vec2& p : it->second) {
        const bool alongU = (p.y == r.v0 || p.y == r.v1) && p.x > r.u0 && p.x < r.u1;
        const bool alongV = (p.x == r.u0 || p.x == r.u1) && p.y > r.v0 && p.y < r.v1;
        if (alongU || alongV) out.push_back(p);
    }
    std::sort(out.begin(), out.end(),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void EmitRect(const RectFace& r, const PlanePoints& points, std::vector<GpuVertex>& vertices,
              std::vector<uint32_t>& indices) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    if (r.faces == 1) {
        vertices.insert(vertices.end(), std::begin(r.authored), std::end(r.authored));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    // Going round (u0,v0), (u1,v0), (u1,v1), (u0,v1) faces -x, -y or +z; the other way round
    // for the other sides.
    const bool uvOrderFacesPositive = r.axis == 2;
    const bool reverse = uvOrderFacesPositive != r.positive;
    std::vector<glm::vec2> extra;
    points.OnEdges(r, extra);
    if (r.splitEdges) {
        // Cells are centred on whole numbers: their corners lie at k + 0.5.
        auto lattice = [&](float from, float to, auto&& put) {
            for (float c = std::floor(from - 0.5f) + 1.5f; c < to; c += 1.0f)
                if (c > from) put(c);
        };
        if (r.splitEdges & 1) lattice(r.u0, r.u1, [&](float u) { extra.emplace_back(u, r.v0); });
        if (r.splitEdges & 2) lattice(r.v0, r.v1, [&](float v) { extra.emplace_back(r.u1, v); });
        if (r.splitEdges & 4) lattice(r.u0, r.u1, [&](float u) { extra.emplace_back(u, r.v1); });
        if (r.splitEdges & 8) lattice(r.v0, r.v1, [&](float v) { extra.emplace_back(r.u0, v); });
        std::sort(extra.begin(), extra.end(), [](const glm::vec2& a, const glm::vec2& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        extra.erase(std::unique(extra.begin(), extra.end()), extra.end());
    }
    const float du = r.u1 - r.u0, dv = r.v1 - r.v0;
    auto at = [&](float u, float v) { return Blend(r, (u - r.u0) / du, (v - r.v0) / dv); };
    if (extra.empty()) {
        vertices.push_back(at(r.u0, r.v0));
        vertices.push_back(at(r.u1, r.v0));
        vertices.push_back(at(r.u1, r.v1));
        vertices.push_back(at(r.u0, r.v1));
        if (reverse)
            indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        else
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    // The outline in (u, v) order with every point on an edge; edge i runs from corner i to
    // corner i + 1.
    std::vector<glm::vec2> ring;
    std::vector<int> edgeOf;  // -1 for corners
    int onEdge[4] = {0, 0, 0, 0};
    auto add = [&](const glm::vec2& p, int edge) {
        ring.push_back(p);
        edgeOf.push_back(edge);
        if (edge >= 0) ++onEdge[edge];
    };
    add({r.u0, r.v0}, -1);
    for (const glm::vec2& p : extra)
        if (p.y == r.v0) add(p, 0);
    add({r.u1, r.v0}, -1);
    for (const glm::vec2& p : extra)
        if (p.x == r.u1) add(p, 1);
    add({r.u1, r.v1}, -1);
    for (auto it = extra.rbegin(); it != extra.rend(); ++it)
        if (it->y == r.v1) add(*it, 2);
    add({r.u0, r.v1}, -1);
    for (auto it = extra.rbegin(); it != extra.rend(); ++it)
        if (it->x == r.u0) add(*it, 3);
    const uint32_t n = static_cast<uint32_t>(ring.size());
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (reverse)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    };
    // A fan from a point none of whose neighbours along the outline lies on a line with it
    // and a third: a corner between two plain edges, or the only point inside an edge. It
    // takes n - 2 triangles; otherwise a fan from the centre takes n.
    int apex = -1;
    for (uint32_t i = 0, corner = 0; i < n && apex < 0; ++i)
        if (edgeOf[i] < 0) {
            if (!onEdge[corner] && !onEdge[(corner + 3) % 4]) apex = static_cast<int>(i);
            ++corner;
        }
    for (uint32_t i = 0; i < n && apex < 0; ++i)
        if (edgeOf[i] >= 0 && onEdge[edgeOf[i]] == 1) apex = static_cast<int>(i);
    if (apex >= 0) {
        for (uint32_t k = 0; k < n; ++k) {
            const glm::vec2& p = ring[(static_cast<uint32_t>(apex) + k) % n];
            vertices.push_back(at(p.x, p.y));
        }
        for (uint32_t k = 1; k + 1 < n; ++k) triangle(base, base + k, base + k + 1);
        return;
    }
    vertices.push_back(at((r.u0 + r.u1) * 0.5f, (r.v0 + r.v1) * 0.5f));
    for (const glm::vec2& p : ring) vertices.push_back(at(p.x, p.y));
    for (uint32_t i = 0; i < n; ++i) triangle(base, base + 1 + i, base + 1 + (i + 1) % n);
}

}  // namespace engine
