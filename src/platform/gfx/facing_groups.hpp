#pragma once
// The triangles of a mesh grouped by the way they face, so that a group the camera can only see
// from behind is not sent at all. Back faces are culled after their vertices are shaded and
// their triangles set up; on a software rasteriser that work is most of a triangle's cost, and
// a box seen from any angle shows at most three of its six sides.
//
// Faces pointing exactly along an axis (block sides, tops, most of the authored low-poly parts)
// get a group per axis direction; the others (round trees, rocks, wheels) are grouped by the
// band of directions they face, and such a group is left out by orthographic cameras only. A
// group is left out only when every face in it is turned away from the camera by a clear
// margin, so what is drawn is exactly what back-face culling would have let through.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "platform/gfx/render_device.hpp"

namespace engine {

// Where the camera is and how it projects, in world space.
struct FacingView {
    bool orthographic = true;
    glm::vec3 forward{0.0f, 0.0f, -1.0f};  // the way it looks
    glm::vec3 eye{0.0f};                   // its position
};

class FacingGroups {
public:
    // +x, +z, +y, faces without a direction, the direction bands (from up to down, each round
    // the vertical), -x, -z, -y: the horizontal sides go round so that the two a camera can
    // see are mostly next to each other and to the top, and the groups drawn together form few
    // ranges; the bottoms, seen only from below, come last.
    static constexpr int kBands = 4, kSectors = 8;
    static constexpr int kGroups = 7 + kBands * kSectors;

    // Reorders the triangles indices[first, first + count) by group, keeping their order within
    // a group. Indices refer to `vertices`.
    void Sort(const std::vector<GpuVertex>& vertices, std::vector<uint32_t>& indices, uint32_t first,
              uint32_t count);
    // One group of every triangle in [first, first + count), always drawn whole.
    void Whole(uint32_t first, uint32_t count);
    // Appends the (first index, count) ranges worth drawing for a mesh drawn with `model`, in
    // the sorted range's absolute indices; the whole range when nothing was sorted.
    void Visible(const FacingView& view, const glm::mat4& model,
                 std::vector<std::pair<uint32_t, uint32_t>>& out) const;

    uint32_t first() const { return first_; }
    uint32_t count() const { return start_[kGroups]; }

private:
    uint32_t first_ = 0;
    bool sorted_ = false;
    uint32_t start_[kGroups + 1] = {};  // offsets from first_
    // For the axis groups: the lowest and highest plane offset dot(axis, p) of their vertices,
    // and the box around them.
    float planeMin_[kGroups] = {}, planeMax_[kGroups] = {};
    glm::vec3 lo_[kGroups] = {}, hi_[kGroups] = {};
    // For the bands: the cone around their faces' normals (its axis, and the cosine of its
    // widest angle).
    glm::vec3 coneAxis_[kGroups] = {};
    float coneCos_[kGroups] = {};
};

}  // namespace engine
