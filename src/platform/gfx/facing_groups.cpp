#include "platform/gfx/facing_groups.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

// Groups by index (see kGroups): the axes first and last, the bands in between.
constexpr int kOthers = 3;  // faces without a direction: always drawn
constexpr int kFirstBand = 4;
constexpr int kAxisGroups[] = {
    0, 1, 2, FacingGroups::kGroups - 3, FacingGroups::kGroups - 2, FacingGroups::kGroups - 1};
const glm::vec3 kAxisDirection[] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
constexpr float kPi = 3.14159265f;

bool IsAxis(int g) {
    return g < kOthers || g >= FacingGroups::kGroups - 3;
}
glm::vec3 AxisOf(int g) {
    for (int i = 0; i < 6; ++i)
        if (kAxisGroups[i] == g) return kAxisDirection[i];
    return glm::vec3(0.0f);
}

// A face joins an axis group when its normal is within about a quarter of a degree of the axis;
// a group is left out when it faces away by more than half a degree, a margin wider than that
// tilt, so no face that back-face culling would keep is left out.
constexpr float kAlongAxis = 0.99999f;
constexpr float kMargin = 0.01f;

int GroupOf(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec3& normal) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    normal = glm::vec3(0.0f);
    if (!(len > 0.0f)) return kOthers;
    n /= len;
    normal = n;
    for (int i = 0; i < 6; ++i)
        if (glm::dot(n, kAxisDirection[i]) > kAlongAxis) return kAxisGroups[i];
    const int band = n.y > 0.5f ? 0 : n.y > 0.0f ? 1 : n.y > -0.5f ? 2 : 3;
    const float turn = (std::atan2(n.z, n.x) + kPi) / (2.0f * kPi);
    const int sector =
        std::clamp(static_cast<int>(turn * FacingGroups::kSectors), 0, FacingGroups::kSectors - 1);
    return kFirstBand + band * FacingGroups::kSectors + sector;
}

}  // namespace

void FacingGroups::Whole(uint32_t first, uint32_t count) {
    first_ = first;
    sorted_ = false;
    for (int g = 0; g <= kGroups; ++g) start_[g] = g > kOthers ? count : 0;
}

void FacingGroups::Sort(const std::vector<GpuVertex>& vertices, std::vector<uint32_t>& indices,
                        uint32_t first, uint32_t count) {
    Whole(first, count);
    count -= count % 3;
    if (static_cast<size_t>(first) + count > indices.size()) return;
    for (uint32_t i = first; i < first + count; ++i)
        if (indices[i] >= vertices.size()) return;
    std::fill(std::begin(start_), std::end(start_), 0u);
    std::vector<uint8_t> group(count / 3);
    std::vector<glm::vec3> normals(count / 3);
    uint32_t triangles[kGroups] = {};
    for (int g = 0; g < kGroups; ++g) {
        planeMin_[g] = 1e30f, planeMax_[g] = -1e30f;
        lo_[g] = glm::vec3(1e30f), hi_[g] = glm::vec3(-1e30f);
        coneAxis_[g] = glm::vec3(0.0f);
    }
    for (uint32_t t = 0; t < count / 3; ++t) {
        const uint32_t* tri = &indices[first + t * 3];
        const int g = GroupOf(vertices[tri[0]].position, vertices[tri[1]].position, vertices[tri[2]].position,
                              normals[t]);
        group[t] = static_cast<uint8_t>(g);
        ++triangles[g];
        coneAxis_[g] += normals[t];
        const glm::vec3 axis = AxisOf(g);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& p = vertices[tri[k]].position;
            const float plane = glm::dot(axis, p);
            planeMin_[g] = std::min(planeMin_[g], plane);
            planeMax_[g] = std::max(planeMax_[g], plane);
            lo_[g] = glm::min(lo_[g], p);
            hi_[g] = glm::max(hi_[g], p);
        }
    }
    // Each band's cone: the mean direction, widened to its farthest face.
    for (int g = 0; g < kGroups; ++g) {
        const float len = glm::length(coneAxis_[g]);
        coneAxis_[g] = len > 0.0f ? coneAxis_[g] / len : glm::vec3(0.0f);
        coneCos_[g] = len > 0.0f ? 1.0f : -1.0f;
    }
    for (uint32_t t = 0; t < count / 3; ++t)
        coneCos_[group[t]] = std::min(coneCos_[group[t]], glm::dot(normals[t], coneAxis_[group[t]]));
    uint32_t next[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        start_[g + 1] = start_[g] + triangles[g] * 3;
        next[g] = start_[g];
    }
    const std::vector<uint32_t> old(indices.begin() + first, indices.begin() + first + count);
    for (uint32_t t = 0; t < count / 3; ++t) {
        uint32_t& at = next[group[t]];
        std::copy_n(&old[t * 3], 3, &indices[first + at]);
        at += 3;
    }
    sorted_ = true;
}

void FacingGroups::Visible(const FacingView& view, const glm::mat4& model,
                           std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    bool skip[kGroups] = {};
    const glm::mat3 linear(model);
    const float det = glm::determinant(linear);
    if (sorted_ && std::abs(det) > 1e-12f) {
        // Everything in the mesh's own space, where the faces were grouped. A face is culled
        // when its winding turns away from the camera; a mirroring model turns the winding too.
        const glm::mat3 inverse = glm::inverse(linear);
        const float side = det > 0.0f ? 1.0f : -1.0f;
        if (view.orthographic) {
            const glm::vec3 toCamera = inverse * -view.forward;
            const float len = glm::length(toCamera);
            const glm::vec3 towards = len > 0.0f ? side * toCamera / len : glm::vec3(0.0f);
            for (int g = 0; g < kGroups; ++g) {
                if (g == kOthers || start_[g] == start_[g + 1]) continue;
                if (IsAxis(g)) {
                    skip[g] = glm::dot(AxisOf(g), towards) < -kMargin;
                    continue;
                }
                // Even the face of the band's cone nearest to facing the camera faces away.
                const float away = std::acos(std::clamp(glm::dot(coneAxis_[g], towards), -1.0f, 1.0f));
                const float wide = std::acos(std::clamp(coneCos_[g], -1.0f, 1.0f));
                skip[g] = away - wide > 0.5f * kPi + kMargin;
            }
        } else {
            const glm::vec3 eye = inverse * (view.eye - glm::vec3(model[3]));
            for (int g = 0; g < kGroups; ++g) {
                if (!IsAxis(g) || start_[g] == start_[g + 1]) continue;
                const float reach = glm::length(glm::max(glm::abs(eye - lo_[g]), glm::abs(eye - hi_[g])));
                const float at = glm::dot(AxisOf(g), eye);
                skip[g] =
                    side > 0.0f ? at < planeMin_[g] - kMargin * reach : at > planeMax_[g] + kMargin * reach;
            }
        }
    }
    // Neighbouring groups drawn alike become one range.
    uint32_t runStart = 0, runEnd = 0;
    for (int g = 0; g < kGroups; ++g) {
        if (start_[g] == start_[g + 1]) continue;
        if (skip[g]) {
            if (runEnd > runStart) out.emplace_back(first_ + runStart, runEnd - runStart);
            runStart = runEnd = start_[g + 1];
            continue;
        }
        if (runEnd == runStart) runStart = start_[g];
        runEnd = start_[g + 1];
    }
    if (runEnd > runStart) out.emplace_back(first_ + runStart, runEnd - runStart);
}

}  // namespace engine
