/*
 * Checks which index ranges FacingGroups picks for drawing against a facing test worked out
 * triangle by triangle. A mesh goes through Sort, then Visible turns a view and a model matrix
 * into (first, count) ranges over the same index list. The indices are read back after Sort, so a
 * triangle is known by its place in the sorted list. Orthographic and perspective views are held
 * to different rules, because just the parallel view has one direction for the whole mesh. Ranges
 * that were never sorted must come back in one piece.
 */
#include "platform/gfx/facing_groups.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <string>

namespace engine {
namespace {

// Two boxes side by side and a cone above them, every face wound counter-clockwise seen from
// outside.
struct TestMesh {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
};

// Gives 73 vertices and 36 triangles: 24 vertices and 12 triangles for either box, then the apex,
// 24 rim vertices and 12 sides for the cone, which has no base.
TestMesh Boxes() {
    TestMesh m;
    auto vertex = [&](const glm::vec3& p) {
        GpuVertex v{};
        v.position = p;
        m.vertices.push_back(v);
        return static_cast<uint32_t>(m.vertices.size() - 1);
    };
    const glm::vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& center : {glm::vec3(0.0f), glm::vec3(2.0f, 0.0f, 0.0f)})
        for (const glm::vec3& n : axes) {
            // u is an axis at right angles to n, and v = n x u makes u x v = n, so going round by
            // u and then v is counter-clockwise from outside. For n = (1,0,0), u is (0,1,0) and v
            // is (0,0,1).
            const glm::vec3 u = n.x != 0.0f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
            const glm::vec3 v = glm::cross(n, u);
            const glm::vec3 c = center + n * 0.5f;
            const uint32_t a = vertex(c - u * 0.5f - v * 0.5f), b = vertex(c + u * 0.5f - v * 0.5f),
                           d = vertex(c + u * 0.5f + v * 0.5f), e = vertex(c - u * 0.5f + v * 0.5f);
            m.indices.insert(m.indices.end(), {a, b, d, a, d, e});
        }
    // A cone of twelve slanted sides, like a low-poly tree's.
    const uint32_t apex = vertex({0, 4, 0});
    for (int i = 0; i < 12; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / 12,
                    a1 = 6.2831853f * static_cast<float>(i + 1) / 12;
        // The minus on z makes apex, b, c wind outwards; with plus the sides would face into the
        // cone.
        const uint32_t b = vertex({std::cos(a0), 2.5f, -std::sin(a0)}),
                       c = vertex({std::cos(a1), 2.5f, -std::sin(a1)});
        m.indices.insert(m.indices.end(), {apex, b, c});
    }
    return m;
}

struct Case {
    std::string name;
    FacingView view;
    glm::mat4 model;
    bool conesFarSideLeftOut = false;  // seen from above at an angle
};

TEST(FacingGroupsTest, LeavesOutOnlyFacesTurnedAwayAndAllOfThoseAlongAnAxis) {
    const glm::mat4 id(1.0f);
    const glm::mat4 turned =
        glm::rotate(glm::translate(id, {3.0f, 0.0f, -1.0f}), glm::radians(30.0f), glm::vec3(0, 1, 0));
    auto ortho = [](glm::vec3 forward) { return FacingView{true, glm::normalize(forward), {}}; };
    // The camera looks at the origin from the eye, so forward is the eye's direction reversed.
    auto persp = [](glm::vec3 eye) { return FacingView{false, glm::normalize(-eye), eye}; };
    const Case cases[] = {
        {"the game's view", ortho({0.45f, -0.5f, -0.74f}), id, true},
        {"straight down", ortho({0, -1, 0}), id},
        {"level along x: the tops are edge-on", ortho({1, 0, 0}), id},
        {"turned about y", ortho({0.45f, -0.5f, -0.74f}), turned, true},
        {"mirrored", ortho({0.45f, -0.5f, -0.74f}), glm::scale(id, {-1.0f, 1.0f, 1.0f})},
        {"stretched", ortho({0.3f, -0.6f, -0.5f}), glm::scale(id, {2.0f, 0.5f, 1.0f})},
        {"perspective", persp({3, 4, 5}), id},
        {"perspective between the boxes' sides", persp({1.0f, 3.0f, 0.2f}), id},
        {"perspective, mirrored and turned", persp({-2, 3, 4}), turned * glm::scale(id, {1.0f, 1.0f, -1.0f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that none depends on an index order left by the one before.
        TestMesh m = Boxes();
        FacingGroups groups;
        groups.Sort(m.vertices, m.indices, 0, static_cast<uint32_t>(m.indices.size()));
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        groups.Visible(c.view, c.model, ranges);
        // Stepping by 3 from a range's start relies on ranges beginning at a triangle's first
        // index.
        std::set<uint32_t> drawn;  // first index of each triangle sent
        for (auto [first, count] : ranges)
            for (uint32_t t = first; t < first + count; t += 3) drawn.insert(t);
        EXPECT_LT(drawn.size(), m.indices.size() / 3) << "something is left out";
        int slantedLeftOut = 0;
        for (uint32_t t = 0; t < m.indices.size(); t += 3) {
            glm::vec3 p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = glm::vec3(c.model * glm::vec4(m.vertices[m.indices[t + k]].position, 1));
            // Taken from the transformed corners, so a mirroring model flips it together with the
            // winding. Scaled by -1 along x, a box's top gets the normal (0,-1,0) and counts as
            // turned away from a camera above.
            const glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
            const glm::vec3 toCamera =
                c.view.orthographic ? -c.view.forward : glm::normalize(c.view.eye - p[0]);
            const float facing = glm::dot(n, toCamera);
            const bool sent = drawn.count(t) > 0;
            // Edge-on faces count as facing the camera: seen level along x, the tops have facing 0
            // and must be sent.
            if (facing > -1e-4f) {
                EXPECT_TRUE(sent) << "triangle " << t / 3 << " faces the camera";
            }
            // Faces along the mesh's own axes, wherever the model turns them.
            const glm::vec3 own =
                glm::cross(m.vertices[m.indices[t + 1]].position - m.vertices[m.indices[t]].position,
                           m.vertices[m.indices[t + 2]].position - m.vertices[m.indices[t]].position);
            // A cross product with an axis is near zero when the face's normal lies along it. The
            // cone's sides never pass, as their normals have both an upward and a sideways part.
            const bool ownAxis = glm::length(glm::cross(own, glm::vec3(1, 0, 0))) < 1e-6f ||
                                 glm::length(glm::cross(own, glm::vec3(0, 1, 0))) < 1e-6f ||
                                 glm::length(glm::cross(own, glm::vec3(0, 0, 1))) < 1e-6f;
            // Seen in perspective, a group holding faces on both sides of the eye is sent whole.
            if (c.view.orthographic && facing < -0.05f && ownAxis) {
                EXPECT_FALSE(sent) << "triangle " << t / 3 << " is turned away";
            }
            if (!ownAxis && !c.view.orthographic) {
                EXPECT_TRUE(sent) << "a slanted face is always sent in perspective";
            }
            if (!ownAxis && !sent) ++slantedLeftOut;
        }
        // The cone's far sides face away in bands left out whole.
        if (c.conesFarSideLeftOut) {
            EXPECT_GE(slantedLeftOut, 2) << slantedLeftOut;
        }
    }
}

TEST(FacingGroupsTest, AWholeRangeOrBadIndicesSendEverythingOnce) {
    TestMesh m = Boxes();
    const uint32_t count = static_cast<uint32_t>(m.indices.size());
    FacingGroups whole;
    // Starts at the third triangle, so the expected range is (6, 102) and a start reset to 0 would
    // show.
    whole.Whole(6, count - 6);
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    whole.Visible({true, {0, -1, 0}, {}}, glm::mat4(1.0f), ranges);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], std::make_pair(6u, count - 6));

    m.indices[4] = 9999;  // past the vertices: left unsorted, drawn whole
    FacingGroups bad;
    bad.Sort(m.vertices, m.indices, 0, count);
    ranges.clear();
    bad.Visible({true, {0, -1, 0}, {}}, glm::mat4(1.0f), ranges);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], std::make_pair(0u, count));
}

}  // namespace
}  // namespace engine
