/*
 * Turns axis-aligned rectangles and straight tilted strips into fewer, larger faces and
 * triangulates the result. A quad is first classified by one of the FromQuad functions, which
 * sorts its vertices into a fixed corner order; the merge functions then sort faces so that
 * possible neighbours sit next to each other and grow one into the next. The emit functions walk
 * round a merged face's outline, picking up the points that LinePoints holds on its edges, and
 * pass that ring to EmitOutline. LinePoints therefore has to be filled before anything is emitted.
 * Matching is by exact float equality throughout, so positions must be snapped beforehand.
 */
#include "platform/gfx/face_merger.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numeric>
#include <tuple>

namespace engine {
namespace {

// The in-plane axes of a rectangle whose normal lies on `axis`: (u, v).
constexpr int kU[3] = {2, 0, 0};
// The pairs are not all right-handed: u cross v gives -x for axis 0 (z cross y), -y for axis 1 (x
// cross z) and +z for axis 2. EmitRect's winding test depends on this, so change the two together.
constexpr int kV[3] = {1, 2, 1};

glm::vec3 Compose(int axis, float w, float u, float v) {
    glm::vec3 p(0.0f);
    p[axis] = w;
    p[kU[axis]] = u;
    p[kV[axis]] = v;
    return p;
}

// Equal in everything the shaders draw from (only untextured batches merge, so the texture
// coordinates do not count).
bool SameShade(const GpuVertex& a, const GpuVertex& b) {
    // Exact comparison, with no tolerance: a difference in the last bit of a normal or an
    // occlusion value keeps two faces apart.
    return a.normal == b.normal && a.color == b.color && a.occlusion == b.occlusion;
}

// Corners 0-1 and 3-2 run along the first direction, 0-3 and 1-2 along the second.
template <class Face>
bool ConstantAlongFirst(const Face& f) {
    return SameShade(f.corner[0], f.corner[1]) && SameShade(f.corner[3], f.corner[2]);
}
bool ConstantAlongSecond(const RectFace& r) {
    return SameShade(r.corner[0], r.corner[3]) && SameShade(r.corner[1], r.corner[2]);
}

// The lowest byte goes to x and the highest to w, each scaled so that 255 becomes 1.0.
glm::vec4 Unpack(uint32_t c) {
    return glm::vec4(static_cast<float>(c & 0xffu), static_cast<float>(c >> 8 & 0xffu),
                     static_cast<float>(c >> 16 & 0xffu), static_cast<float>(c >> 24 & 0xffu)) /
           255.0f;
}

// The attributes at (s, t) across four corners laid out as (0,0), (1,0), (1,1), (0,1); values
// equal at all corners are copied, so merged faces keep them bit for bit.
GpuVertex Blend(const GpuVertex (&c)[4], float s, float t, const glm::vec3& position) {
    GpuVertex out = c[0];
    auto mix4 = [&](auto a, auto b, auto cc, auto d) {
        // Bilinear: the first half runs along the t = 0 edge, the second along t = 1. The fourth
        // corner is at s = 0 and the third at s = 1, hence d before cc; s = 1, t = 1 yields cc.
        return (a * (1.0f - s) + b * s) * (1.0f - t) + (d * (1.0f - s) + cc * s) * t;
    };
    // A mix of differing unit normals is shorter than one, so it is normalised again.
    if (!(c[0].normal == c[1].normal && c[0].normal == c[2].normal && c[0].normal == c[3].normal))
        out.normal = glm::normalize(mix4(c[0].normal, c[1].normal, c[2].normal, c[3].normal));
    if (!(c[0].color == c[1].color && c[0].color == c[2].color && c[0].color == c[3].color))
        out.color =
            PackColor(mix4(Unpack(c[0].color), Unpack(c[1].color), Unpack(c[2].color), Unpack(c[3].color)));
    if (!(c[0].occlusion == c[1].occlusion && c[0].occlusion == c[2].occlusion &&
          c[0].occlusion == c[3].occlusion))
        out.occlusion = mix4(c[0].occlusion, c[1].occlusion, c[2].occlusion, c[3].occlusion);
    out.uv = mix4(c[0].uv, c[1].uv, c[2].uv, c[3].uv);
    // The position is the caller's, not a blend: rounding in a blend could miss the neighbouring
    // vertex by a bit and open a crack.
    out.position = position;
    return out;
}

// A point of a merged face's outline: its exact position, where it sits across the face, and
// the edge it lies inside (-1 for a corner).
struct OutlinePoint {
    glm::vec3 position;
    float s, t;
    int edge;
};

// Triangulates a convex quad's outline whose edges may hold extra points. `flip` turns the
// winding when corners 0, 1, 2 do not already face the way the face does.
void EmitOutline(const GpuVertex (&corner)[4], const std::vector<OutlinePoint>& ring, bool flip,
                 std::vector<GpuVertex>& vertices, std::vector<uint32_t>& indices) {
    // Taken before any vertex is added; the indices below are ring positions offset by this, so
    // vertices must go in first and in matching order.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const uint32_t n = static_cast<uint32_t>(ring.size());
    int onEdge[4] = {0, 0, 0, 0};
    for (const OutlinePoint& p : ring)
        if (p.edge >= 0) ++onEdge[p.edge];
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (flip)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    };
    // Points on two opposite edges at most: a ladder between them keeps every triangle short
    // (long thin triangles cost a software rasteriser the most).
    const bool first = !onEdge[1] && !onEdge[3], second = !onEdge[0] && !onEdge[2];
    // A ring without extra points satisfies both conditions and is handled as the first case,
    // giving two triangles.
    if (first || second) {
        for (const OutlinePoint& p : ring) vertices.push_back(Blend(corner, p.s, p.t, p.position));
        // Ring indices of the corners: edge i's points follow corner i.
        const uint32_t c1 = 1 + static_cast<uint32_t>(onEdge[0]),
                       c2 = c1 + 1 + static_cast<uint32_t>(onEdge[1]),
                       c3 = c2 + 1 + static_cast<uint32_t>(onEdge[2]);
        // With one extra point, on edge 0, the ring has five entries and c1, c2, c3 are 2, 3, 4.
        // The low chain is then 0, 1, 2 and the high chain 4, 3.
        std::vector<uint32_t> lo, hi;  // the two chains, both running the same way
        if (first) {
            for (uint32_t i = 0; i <= c1; ++i) lo.push_back(i);
            for (uint32_t i = c3 + 1; i-- > c2;) hi.push_back(i);
        } else {
            lo.push_back(0);
            // Edge 3 is stored running from corner 3 back to corner 0, so it is read from the end
            // of the ring to make t ascend as it does on the other chain.
            for (uint32_t i = n; i-- > c3 + 1;) lo.push_back(i);
            lo.push_back(c3);
            for (uint32_t i = c1; i <= c2; ++i) hi.push_back(i);
        }
        auto along = [&](uint32_t i) { return first ? ring[i].s : ring[i].t; };
        size_t i = 0, j = 0;
        while (i + 1 < lo.size() || j + 1 < hi.size()) {
            // Advances the chain whose next point comes sooner, the low one on a tie, or whichever
            // still has points. For chains 0, 1, 2 (s = 0, 0.5, 1) and 4, 3 (s = 0, 1) the
            // triangles are (0,1,4), (1,2,4) and (2,3,4).
            const bool stepLo =
                j + 1 >= hi.size() || (i + 1 < lo.size() && along(lo[i + 1]) <= along(hi[j + 1]));
            // Along the first direction the low chain is corner 0-1 and the high one 3-2; along
            // the second, the low chain is 0-3 and the high one 1-2, so the turn is reversed.
            if (stepLo) {
                if (first)
                    triangle(base + lo[i], base + lo[i + 1], base + hi[j]);
                else
                    triangle(base + lo[i], base + hi[j], base + lo[i + 1]);
                ++i;
            } else {
                if (first)
                    triangle(base + lo[i], base + hi[j + 1], base + hi[j]);
                else
                    triangle(base + lo[i], base + hi[j], base + hi[j + 1]);
                ++j;
            }
        }
        return;
    }
    // Otherwise a fan from a point with no other point on a line through it and a neighbour:
    // a corner between two plain edges, or the only point inside an edge (n - 2 triangles).
    int apex = -1;
    // Here c counts the corners met so far; corner c touches edge c and edge c - 1, written (c +
    // 3) % 4. A fan from a corner whose own edge held a point would start with a zero-area
    // triangle, all on one line.
    for (uint32_t i = 0, c = 0; i < n && apex < 0; ++i)
        if (ring[i].edge < 0) {
            if (!onEdge[c] && !onEdge[(c + 3) % 4]) apex = static_cast<int>(i);
            ++c;
        }
    // A lone point has its edge's two corners as ring neighbours, so no fan triangle lies flat
    // along that edge.
    for (uint32_t i = 0; i < n && apex < 0; ++i)
        if (ring[i].edge >= 0 && onEdge[ring[i].edge] == 1) apex = static_cast<int>(i);
    if (apex >= 0) {
        // The ring is rotated so that the apex becomes vertex `base`, which the fan below relies
        // on.
        for (uint32_t k = 0; k < n; ++k) {
            const OutlinePoint& p = ring[(static_cast<uint32_t>(apex) + k) % n];
            vertices.push_back(Blend(corner, p.s, p.t, p.position));
        }
        for (uint32_t k = 1; k + 1 < n; ++k) triangle(base, base + k, base + k + 1);
        return;
    }
    // A fan from the centre (n triangles).
    vertices.push_back(
        Blend(corner, 0.5f, 0.5f,
              (corner[0].position + corner[1].position + corner[2].position + corner[3].position) * 0.25f));
    for (const OutlinePoint& p : ring) vertices.push_back(Blend(corner, p.s, p.t, p.position));
    for (uint32_t i = 0; i < n; ++i) triangle(base, base + 1 + i, base + 1 + (i + 1) % n);
}

}  // namespace

glm::vec3 SnapToGrid(const glm::vec3& p) {
    // 1024 is a power of two, so the scaling adds no rounding of its own and the results are exact
    // multiples of 1/1024. For example 0.3 becomes 307.2, then 307, then 0.2998046875.
    return glm::round(p * 1024.0f) / 1024.0f;
}

LinePoints::Key LinePoints::KeyOf(int axis, const glm::vec3& p) {
    // The coordinate along the axis is left out, so any point of a line produces the same key and
    // callers may leave that coordinate at zero.
    return {static_cast<uint8_t>(axis), p[(axis + 1) % 3], p[(axis + 2) % 3]};
}

void LinePoints::Add(const glm::vec3& p) {
    // Each point is filed under all three lines through it. Duplicates are kept here and dropped
    // in Between.
    for (int axis = 0; axis < 3; ++axis) lines_[KeyOf(axis, p)].push_back(p[axis]);
}

void LinePoints::Between(int axis, const glm::vec3& on, float from, float to, std::vector<float>& out) const {
    // The buffer is emptied even when the line is unknown, so callers can reuse one vector across
    // edges without old points leaking in.
    out.clear();
    auto it = lines_.find(KeyOf(axis, on));
    if (it == lines_.end()) return;
    for (float c : it->second)
        if (c > from && c < to) out.push_back(c);
    // Sorting has to come first, since std::unique only drops equal neighbours. A repeated point
    // would otherwise give a zero-length outline edge.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Corners are written while the vertices are still being checked, so `out` may be partly
// overwritten when this returns false; use it only on success.
bool RectFace::FromQuad(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, const GpuVertex& d,
                        RectFace& out) {
    const GpuVertex* q[4] = {&a, &b, &c, &d};
    int axis = -1;
    for (int k = 0; k < 3 && axis < 0; ++k)
        if (a.position[k] == b.position[k] && a.position[k] == c.position[k] &&
            a.position[k] == d.position[k])
            axis = k;
    if (axis < 0) return false;
    float lo[2] = {a.position[kU[axis]], a.position[kV[axis]]}, hi[2] = {lo[0], lo[1]};
    for (const GpuVertex* v : q)
        for (int k = 0; k < 2; ++k) {
            const float x = v->position[k ? kV[axis] : kU[axis]];
            lo[k] = std::min(lo[k], x);
            hi[k] = std::max(hi[k], x);
        }
    // Quads without extent in either direction are rejected, which also keeps the divisions in
    // EmitRect away from zero.
    if (!(lo[0] < hi[0] && lo[1] < hi[1])) return false;
    // Each vertex on its own corner of the rectangle.
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        const float u = q[i]->position[kU[axis]], v = q[i]->position[kV[axis]];
        if ((u != lo[0] && u != hi[0]) || (v != lo[1] && v != hi[1])) return false;
        // Slots go round as (lo,lo), (hi,lo), (hi,hi), (lo,hi). On a unit square the vertex at u =
        // 0, v = 1 lands in slot 3.
        const int slot = v == lo[1] ? (u == lo[0] ? 0 : 1) : (u == hi[0] ? 2 : 3);
        // Four vertices with no slot used twice fill all four corners; a quad with a repeated
        // vertex fails here.
        if (seen & (1 << slot)) return false;
        seen |= 1 << slot;
        out.corner[slot] = *q[i];
        out.authored[i] = *q[i];
    }
    // The quad lies in the axis plane, so the cross product has only its component along that
    // axis, and its sign tells which way the authored winding faces.
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    out.axis = static_cast<uint8_t>(axis);
    out.positive = n[axis] > 0.0f;
    out.w = a.position[axis];
    out.u0 = lo[0], out.u1 = hi[0], out.v0 = lo[1], out.v1 = hi[1];
    out.faces = 1;
    return true;
}

bool StripFace::FromQuad(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, const GpuVertex& d,
                         StripFace& out) {
    const GpuVertex* q[4] = {&a, &b, &c, &d};
    // True for an edge that runs along the axis and has a length; a collapsed edge does not count.
    auto parallel = [&](int axis, const GpuVertex& p, const GpuVertex& r) {
        return p.position[(axis + 1) % 3] == r.position[(axis + 1) % 3] &&
               p.position[(axis + 2) % 3] == r.position[(axis + 2) % 3] &&
               p.position[axis] != r.position[axis];
    };
    // k = 0 tries edges a-b and c-d, k = 1 tries b-c and d-a; the first axis and pair that fit
    // win. Unlike the rectangle version, `out` is written only on success.
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 2; ++k) {
            // Edges k -> k+1 and k+2 -> k+3 along the axis.
            const GpuVertex &p0 = *q[k], &p1 = *q[k + 1], &p2 = *q[(k + 2) % 4], &p3 = *q[(k + 3) % 4];
            if (!parallel(axis, p0, p1) || !parallel(axis, p2, p3)) continue;
            // Both edges over the same stretch of the axis, so the quad is a straight strip.
            const bool up = p0.position[axis] < p1.position[axis];
            // Opposite edges of a quad run in opposite directions round it, so if p0 is the low
            // end of one, p3 is the low end of the other. When p0 is the high end, the corner
            // order comes out reversed against the authored winding, which EmitStrip corrects.
            const GpuVertex &s0 = up ? p0 : p1, &e0 = up ? p1 : p0;
            const GpuVertex &s1 = up ? p3 : p2, &e1 = up ? p2 : p3;
            if (s0.position[axis] != s1.position[axis] || e0.position[axis] != e1.position[axis])
                return false;
            out.axis = static_cast<uint8_t>(axis);
            out.corner[0] = s0, out.corner[1] = e0, out.corner[2] = e1, out.corner[3] = s1;
            for (int i = 0; i < 4; ++i) out.authored[i] = *q[i];
            out.faces = 1;
            return true;
        }
    return false;
}

void MergeRects(std::vector<RectFace>& rects) {
    auto pass = [&rects](bool alongU) {
        std::vector<size_t> order(rects.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // Puts faces of one plane and one row side by side in ascending order, so a single sweep
        // that looks only at the last output face finds each continuation.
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
            const RectFace& r = rects[i];
            if (!out.empty()) {
                RectFace& cur = out.back();
                const bool canMerge = cur.axis == r.axis && cur.positive == r.positive && cur.w == r.w &&
                                      cur.mergeable && r.mergeable;
                // The edges must touch exactly, so gaps and overlaps stay unmerged: spans 0..1,
                // 1..2 and 3..4 become 0..2 and 3..4. The seam's shades must also match at both
                // ends.
                if (alongU && canMerge && cur.v0 == r.v0 && cur.v1 == r.v1 && cur.u1 == r.u0 &&
                    ConstantAlongFirst(cur) && ConstantAlongFirst(r) &&
                    SameShade(cur.corner[1], r.corner[0]) && SameShade(cur.corner[2], r.corner[3])) {
                    // Only the far side moves. The authored vertices remain those of the first
                    // face, which is harmless because a face count above one makes EmitRect use
                    // the corners instead.
                    cur.u1 = r.u1;
                    cur.corner[1] = r.corner[1];
                    cur.corner[2] = r.corner[2];
                    cur.faces += r.faces;
                    continue;
                }
                if (!alongU && canMerge && cur.u0 == r.u0 && cur.u1 == r.u1 && cur.v1 == r.v0 &&
                    ConstantAlongSecond(cur) && ConstantAlongSecond(r) &&
                    SameShade(cur.corner[3], r.corner[0]) && SameShade(cur.corner[2], r.corner[1])) {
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
    // Rows must be complete before the second pass, which stacks only rows of equal u extent. Six
    // evenly shaded cells, three by two, become two rows and then one rectangle with a face count
    // of 6.
    pass(true);
    pass(false);
}

void MergeStrips(std::vector<StripFace>& strips) {
    // The cross-section: where the strip's two long edges run, whatever their stretch.
    auto section = [](const StripFace& f) {
        // The two long edges are listed in corner order, so strips whose first and second edges
        // are swapped have different sections and do not merge.
        const int a = f.axis, b = (a + 1) % 3, c = (a + 2) % 3;
        const glm::vec3 &p = f.corner[0].position, &q = f.corner[3].position;
        return std::array<float, 8>{
            static_cast<float>(a), p[b], p[c], q[b], q[c], f.corner[0].normal.x, f.corner[0].normal.y,
            f.corner[0].normal.z};
    };
    std::sort(strips.begin(), strips.end(), [&](const StripFace& x, const StripFace& y) {
        const auto sx = section(x), sy = section(y);
        // Strips of one section become neighbours in ascending order along their axis, which the
        // sweep below needs.
        return sx != sy ? sx < sy : x.start() < y.start();
    });
    std::vector<StripFace> out;
    out.reserve(strips.size());
    for (const StripFace& f : strips) {
        if (!out.empty()) {
            StripFace& cur = out.back();
            if (cur.mergeable && f.mergeable && section(cur) == section(f) && cur.end() == f.start() &&
                cur.corner[1].position == f.corner[0].position &&
                cur.corner[2].position == f.corner[3].position && ConstantAlongFirst(cur) &&
                ConstantAlongFirst(f) && SameShade(cur.corner[1], f.corner[0]) &&
                SameShade(cur.corner[2], f.corner[3])) {
                cur.corner[1] = f.corner[1];
                cur.corner[2] = f.corner[2];
                cur.faces += f.faces;
                continue;
            }
        }
        out.push_back(f);
    }
    strips = std::move(out);
}

void EmitRect(const RectFace& r, const LinePoints& points, std::vector<GpuVertex>& vertices,
              std::vector<uint32_t>& indices) {
    // An unmerged face keeps its own vertices and diagonal and does not consult `points`.
    if (r.faces == 1) {
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), std::begin(r.authored), std::end(r.authored));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    const int U = kU[r.axis], V = kV[r.axis];
    const float du = r.u1 - r.u0, dv = r.v1 - r.v0;
    std::vector<OutlinePoint> ring;
    std::vector<float> on;
    // Edge i from corner i to corner i + 1.
    auto edge = [&](int i, bool alongU, float fixed, float from, float to, bool ascending) {
        const glm::vec3 line = alongU ? Compose(r.axis, r.w, 0.0f, fixed) : Compose(r.axis, r.w, fixed, 0.0f);
        points.Between(alongU ? U : V, line, from, to, on);
        // Edges 2 and 3 are walked from high to low, as the ring goes round, while Between returns
        // ascending values.
        if (!ascending) std::reverse(on.begin(), on.end());
        for (float c : on) {
            const glm::vec3 p = alongU ? Compose(r.axis, r.w, c, fixed) : Compose(r.axis, r.w, fixed, c);
            // Stores the fraction across the face: with u from 2 to 6, a point at u = 3 on edge 0
            // gets s = 0.25, t = 0.
            ring.push_back({p, (p[U] - r.u0) / du, (p[V] - r.v0) / dv, i});
        }
    };
    auto corner = [&](int i) {
        const glm::vec3 p = r.corner[i].position;
        ring.push_back({p, i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f, -1});
    };
    // EmitOutline counts on this order: corner 0 first, and each edge's points straight after the
    // corner it starts from.
    corner(0);
    edge(0, true, r.v0, r.u0, r.u1, true);
    corner(1);
    edge(1, false, r.u1, r.v0, r.v1, true);
    corner(2);
    edge(2, true, r.v1, r.u0, r.u1, false);
    corner(3);
    edge(3, false, r.u0, r.v0, r.v1, false);
    // Going round (u0,v0), (u1,v0), (u1,v1), (u0,v1) faces -x, -y or +z.
    const bool flip = (r.axis == 2) != r.positive;
    // A rectangle facing +x is flipped, because its corner order faces -x; one facing +z is not.
    EmitOutline(r.corner, ring, flip, vertices, indices);
}

void EmitStrip(const StripFace& f, const LinePoints& points, std::vector<GpuVertex>& vertices,
               std::vector<uint32_t>& indices) {
    if (f.faces == 1) {
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), std::begin(f.authored), std::end(f.authored));
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    const float from = f.start(), to = f.end();
    std::vector<OutlinePoint> ring;
    std::vector<float> on;
    auto rail = [&](const glm::vec3& start, float t, int edge, bool ascending) {
        // `start` supplies the cross-section of the rail; its own coordinate along the axis does
        // not affect the lookup.
        points.Between(f.axis, start, from, to, on);
        if (!ascending) std::reverse(on.begin(), on.end());
        for (float c : on) {
            glm::vec3 p = start;
            p[f.axis] = c;
            ring.push_back({p, (c - from) / (to - from), t, edge});
        }
    };
    // Points are placed on edges 0 and 2 only, so EmitOutline handles a strip with its ladder
    // along the first direction.
    ring.push_back({f.corner[0].position, 0.0f, 0.0f, -1});
    rail(f.corner[0].position, 0.0f, 0, true);
    ring.push_back({f.corner[1].position, 1.0f, 0.0f, -1});
    ring.push_back({f.corner[2].position, 1.0f, 1.0f, -1});
    rail(f.corner[3].position, 1.0f, 2, false);
    ring.push_back({f.corner[3].position, 0.0f, 1.0f, -1});
    // Wound as authored.
    const glm::vec3 authored = glm::cross(f.authored[1].position - f.authored[0].position,
                                          f.authored[2].position - f.authored[0].position);
    const glm::vec3 ours =
        glm::cross(f.corner[1].position - f.corner[0].position, f.corner[2].position - f.corner[0].position);
    // A negative dot product means the corner order turns against the first authored face, so the
    // triangles are reversed to keep its facing.
    EmitOutline(f.corner, ring, glm::dot(authored, ours) < 0.0f, vertices, indices);
}

}  // namespace engine
