#pragma once
// Merges the flat, axis-aligned rectangles of a static batch (block sides, tops, trims) into
// larger ones, so a wall or a platform costs a few triangles instead of two per cell.
//
// Two rectangles merge only where the result draws the very same colours: same plane, a shared
// whole edge, and vertex attributes that do not change along the merged direction (a block's
// side darkens towards its foot, so sides merge along rows but not up the wall). Merged
// rectangles stay watertight: every vertex of the surrounding geometry that lies inside one of
// their edges (a T-junction, where a crack could let the background through) becomes a vertex of
// the merged rectangle too.
//
// Positions must be exact for this to work: callers snap grid-placed geometry (SnapToGrid).

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

#include "platform/gfx/render_device.hpp"

namespace engine {

// Rounds a position to 1/1024 of a unit, so vertices of neighbouring grid-placed pieces that
// meet (up to the rounding of their rotations) compare equal.
glm::vec3 SnapToGrid(const glm::vec3& p);

struct RectFace {
    uint8_t axis = 0;       // the normal's axis: 0 x, 1 y, 2 z
    bool positive = true;   // the normal points along +axis
    float w = 0.0f;         // the plane's coordinate on that axis
    float u0 = 0, u1 = 0;   // extent along the first in-plane axis (z for x faces, x otherwise)
    float v0 = 0, v1 = 0;   // extent along the second (y for side faces, z for y faces)
    GpuVertex corner[4];    // at (u0,v0), (u1,v0), (u1,v1), (u0,v1)
    GpuVertex authored[4];  // the face as it came, drawn as (0,1,2), (0,2,3) while unmerged
    int faces = 1;          // authored faces it covers
    bool mergeable = true;  // false: kept as authored
    // Edges (edge i runs from corner i to corner i + 1) met by geometry this batch does not
    // see, as on a chunk border: once merged, they keep a vertex at every cell corner.
    uint8_t splitEdges = 0;

    // A quad given as the fan (a, b, c), (a, c, d) as a rectangle on an axis plane, or false.
    static bool FromQuad(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, const GpuVertex& d,
                         RectFace& out);
};

// Merges rectangles in place: first along u (rows), then the rows along v.
void MergeRects(std::vector<RectFace>& rects);

// Positions of the vertices around merged rectangles, found by plane.
class PlanePoints {
public:
    void Add(const glm::vec3& p);
    // The points lying inside an edge of `rect` (corners excluded), as (u, v).
    void OnEdges(const RectFace& rect, std::vector<glm::vec2>& out) const;

private:
    struct Key {
        uint8_t axis;
        float w;
        bool operator==(const Key& o) const { return axis == o.axis && w == o.w; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<float>()(k.w) * 3 + k.axis; }
    };
    std::unordered_map<Key, std::vector<glm::vec2>, KeyHash> byPlane_;
};

// Appends a rectangle's triangles: as authored while unmerged; merged ones as two triangles, or
// as a fan around their centre through every point of `points` on their edges.
void EmitRect(const RectFace& rect, const PlanePoints& points, std::vector<GpuVertex>& vertices,
              std::vector<uint32_t>& indices);

}  // namespace engine
