#pragma once
// Merges the flat faces of a static batch that continue one another (block sides, tops, trims,
// rows of roof slopes) into larger ones, so a wall or a platform costs a few triangles instead
// of two per cell.
//
// Two faces merge only where the result draws the very same colours: same plane, a shared whole
// edge, and vertex attributes that do not change along the merged direction (a block's side
// darkens towards its foot, so sides merge along rows but not up the wall). Merged faces stay
// watertight: every vertex of the surrounding geometry that lies inside one of their edges (a
// T-junction, where a crack could let the background through) becomes a vertex of theirs too.
//
// Positions must be exact for this to work: callers snap grid-placed geometry (SnapToGrid).

#include <cstdint>
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

#include "platform/gfx/render_device.hpp"

namespace engine {

// Rounds a position to 1/1024 of a unit, so vertices of neighbouring grid-placed pieces that
// meet (up to the rounding of their rotations) compare equal.
glm::vec3 SnapToGrid(const glm::vec3& p);

// Vertex positions, found by the axis-parallel lines through them.
class LinePoints {
public:
    void Add(const glm::vec3& p);
    // Coordinates along `axis` of the points on the line through `on` parallel to that axis,
    // strictly between `from` and `to`, in ascending order.
    void Between(int axis, const glm::vec3& on, float from, float to, std::vector<float>& out) const;

private:
    struct Key {
        uint8_t axis;
        float a, b;  // the other two coordinates
        bool operator==(const Key& o) const { return axis == o.axis && a == o.a && b == o.b; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return (std::hash<float>()(k.a) * 31 + std::hash<float>()(k.b)) * 3 + k.axis;
        }
    };
    static Key KeyOf(int axis, const glm::vec3& p);
    std::unordered_map<Key, std::vector<float>, KeyHash> lines_;
};

// A quad on an axis plane: a block's side or top.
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

    // The quad (a, b, c), (a, c, d) as a rectangle on an axis plane, or false.
    static bool FromQuad(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, const GpuVertex& d,
                         RectFace& out);
};

// A tilted quad with two opposite edges along one axis (a roof slope): rows of them merge along
// that axis.
struct StripFace {
    uint8_t axis = 0;     // the axis two of its edges run along
    GpuVertex corner[4];  // start and end of the first such edge, end and start of the other
    GpuVertex authored[4];
    int faces = 1;
    bool mergeable = true;

    float start() const { return corner[0].position[axis]; }
    float end() const { return corner[1].position[axis]; }
    static bool FromQuad(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, const GpuVertex& d,
                         StripFace& out);
};

// Merges in place: rectangles first along u (rows), then the rows along v; strips along their
// axis.
void MergeRects(std::vector<RectFace>& rects);
void MergeStrips(std::vector<StripFace>& strips);

// Append the faces' triangles: as authored while unmerged; merged ones through every point of
// `points` on their edges.
void EmitRect(const RectFace& rect, const LinePoints& points, std::vector<GpuVertex>& vertices,
              std::vector<uint32_t>& indices);
void EmitStrip(const StripFace& strip, const LinePoints& points, std::vector<GpuVertex>& vertices,
               std::vector<uint32_t>& indices);

}  // namespace engine
