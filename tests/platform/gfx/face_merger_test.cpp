/*
 * Checks that neighbouring faces are joined into larger ones without changing what is drawn.
 * Helpers build quads with a chosen colour and shading, the merge functions join them in place,
 * and the emit functions turn the result into triangles. Other geometry's vertices are passed in
 * as LinePoints so that those on an edge become vertices of the face too. The meshes are then
 * judged by triangle count, area per direction and T-junctions, places where a vertex lies inside
 * another triangle's edge and cracks can show.
 */
#include "platform/gfx/face_merger.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "recording_device.hpp"

namespace engine {
namespace {

using testing::AreaByFacing;
using testing::CountTJunctions;
using testing::MeshData;

GpuVertex Vertex(const glm::vec3& p, const glm::vec3& n, float occlusion = 1.0f,
                 uint32_t color = 0xffffffffu) {
    GpuVertex v{};
    v.position = p;
    v.normal = n;
    v.color = color;
    v.occlusion = occlusion;
    return v;
}

// A top face over [x0, x1] x [z0, z1], wound as the model loader writes it.
RectFace Top(float x0, float z0, float x1, float z1, uint32_t color = 0xffffffffu) {
    const glm::vec3 up(0, 1, 0);
    RectFace r;
    // The corners run counter-clockwise seen from above: along +x, then towards -z, which gives a
    // normal of +y. EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(RectFace::FromQuad(Vertex({x0, 0.5f, z1}, up, 1, color), Vertex({x1, 0.5f, z1}, up, 1, color),
                                   Vertex({x1, 0.5f, z0}, up, 1, color), Vertex({x0, 0.5f, z0}, up, 1, color),
                                   r));
    return r;
}

// A +z side over [x0, x1] x [y0, y1], darker at its foot like a block's.
RectFace Side(float x0, float y0, float x1, float y1) {
    const glm::vec3 n(0, 0, 1);
    RectFace r;
    // Foot corners come first, then the top ones, so the shade runs from 0.6 at y0 to 1.0 at y1
    // whatever the height of the face.
    EXPECT_TRUE(RectFace::FromQuad(Vertex({x0, y0, 0.5f}, n, 0.6f), Vertex({x1, y0, 0.5f}, n, 0.6f),
                                   Vertex({x1, y1, 0.5f}, n, 1.0f), Vertex({x0, y1, 0.5f}, n, 1.0f), r));
    return r;
}

MeshData Emit(const std::vector<RectFace>& rects, const LinePoints& points) {
    MeshData m;
    // All rectangles append to one mesh, so the checks see them together and not one at a time.
    for (const RectFace& r : rects) EmitRect(r, points, m.vertices, m.indices);
    return m;
}

TEST(FaceMergerTest, RectanglesMergeOnlyWhereTheyDrawTheSameColours) {
    struct Case {
        const char* what;
        std::vector<RectFace> faces;
        size_t merged;
    };
    // Has the same shape and shade as its neighbours; the flag alone keeps it from merging.
    RectFace blocked = Top(1, 0, 2, 1);
    blocked.mergeable = false;
    // In the wall case the lower row ends at 1.0 and the row above starts again at 0.6. One quad
    // has a single gradient from foot to top and could not show that jump, so the four sides
    // become two rows.
    const Case cases[] = {
        {"a 3 x 2 platform top becomes one rectangle",
         {Top(0, 0, 1, 1), Top(1, 0, 2, 1), Top(2, 0, 3, 1), Top(0, 1, 1, 2), Top(1, 1, 2, 2),
          Top(2, 1, 3, 2)},
         1},
        {"sides darker at their feet merge along rows, not up the wall",
         {Side(0, 0, 1, 1), Side(1, 0, 2, 1), Side(0, 1, 1, 2), Side(1, 1, 2, 2)},
         2},
        {"two colours side by side stay apart", {Top(0, 0, 1, 1), Top(1, 0, 2, 1, 0xff0000ffu)}, 2},
        {"a face kept as authored splits the row", {Top(0, 0, 1, 1), blocked, Top(2, 0, 3, 1)}, 3},
        {"faces sharing half an edge stay apart", {Top(0, 0, 1, 1), Top(1, 0.5f, 2, 1.5f)}, 2},
    };
    for (const Case& c : cases) {
        std::vector<RectFace> rects = c.faces;
        MergeRects(rects);
        EXPECT_EQ(rects.size(), c.merged) << c.what;
        int faces = 0;
        for (const RectFace& r : rects) faces += r.faces;
        // Each rectangle carries the number of faces it stands for, so the sum has to survive the
        // merge: six tops become one rectangle that counts 6.
        EXPECT_EQ(faces, static_cast<int>(c.faces.size())) << c.what;
        // Whatever merged covers exactly what the faces did, facing the same way.
        LinePoints none;
        const MeshData before = Emit(c.faces, none), after = Emit(rects, none);
        // Comparing area by direction catches a merge that leaves a hole, covers a place twice or
        // turns a face over, none of which the rectangle count would show.
        const auto a = AreaByFacing({&before}), b = AreaByFacing({&after});
        ASSERT_EQ(a.size(), b.size()) << c.what;
        for (const auto& [dir, area] : a) EXPECT_NEAR(b.at(dir), area, 1e-4) << c.what;
    }
}

TEST(FaceMergerTest, AMergedRectangleTakesEveryVertexOnItsEdges) {
    // A 4 x 2 top with other geometry's vertices on its edges, by where they lie.
    struct Case {
        const char* what;
        std::vector<glm::vec3> points;
        size_t triangles;
    };
    // Ladders and fans from the outline use two triangles fewer than it has vertices: 4 corners
    // and 3 points give 7 - 2 = 5. A fan from the centre uses one per outline vertex, so 4 + 8
    // gives 12. It is needed once every edge holds several points, because from any vertex on the
    // outline some triangle would lie flat along an edge.
    const Case cases[] = {
        {"none", {}, 2},
        {"on the two long edges (a ladder)", {{1, 0.5f, 0}, {2, 0.5f, 0}, {3, 0.5f, 2}}, 5},
        {"on the two short edges (a ladder)", {{0, 0.5f, 1}, {4, 0.5f, 1}}, 4},
        {"on two edges meeting at a corner (a fan)", {{1, 0.5f, 0}, {2, 0.5f, 0}, {4, 0.5f, 1}}, 5},
        {"one on each edge (a fan from one of them)",
         {{1, 0.5f, 0}, {4, 0.5f, 1}, {3, 0.5f, 2}, {0, 0.5f, 1}},
         6},
        {"several on every edge (a fan from the centre)",
         {{1, 0.5f, 0},
          {2, 0.5f, 0},
          {4, 0.5f, 0.5f},
          {4, 0.5f, 1.5f},
          {1, 0.5f, 2},
          {3, 0.5f, 2},
          {0, 0.5f, 0.5f},
          {0, 0.5f, 1}},
         12},
    };
    for (const Case& c : cases) {
        std::vector<RectFace> rects;
        for (int x = 0; x < 4; ++x)
            for (int z = 0; z < 2; ++z)
                rects.push_back(Top(static_cast<float>(x), static_cast<float>(z), x + 1.0f, z + 1.0f));
        MergeRects(rects);
        // Eight unit squares must have become one 4 x 2 rectangle, or the points on the long edges
        // would be ordinary corners and prove nothing.
        ASSERT_EQ(rects.size(), 1u);
        LinePoints points;
        // A point off the edges changes nothing.
        points.Add({2, 0.5f, 1});
        for (const glm::vec3& p : c.points) points.Add(p);
        const MeshData m = Emit(rects, points);
        EXPECT_EQ(m.indices.size() / 3, c.triangles) << c.what;
        for (const glm::vec3& p : c.points) {
            bool found = false;
            // Compared exactly, with no tolerance: a vertex that is off by rounding from its
            // neighbour's could still leave a gap between them.
            for (const GpuVertex& v : m.vertices) found |= v.position == p;
            EXPECT_TRUE(found) << c.what << ": a point on an edge is a vertex";
        }
        // Looks for splits that miss a vertex within the rectangle's own triangles, which the
        // search for the points above would not notice.
        EXPECT_EQ(CountTJunctions({&m}), 0u) << c.what;
        const auto area = AreaByFacing({&m});
        ASSERT_EQ(area.size(), 1u) << c.what << ": every triangle faces up";
        // The helper reports twice the area, hence 2 x 8 for a 4 x 2 top. The direction key is in
        // hundredths, so 100 in its second place means straight up.
        EXPECT_NEAR(area.begin()->second, 2.0 * 8.0, 1e-4) << c.what;
        EXPECT_EQ(std::get<1>(area.begin()->first), 100) << c.what;
        for (const GpuVertex& v : m.vertices)
            EXPECT_EQ(v.occlusion, 1.0f) << c.what << ": shades copied exactly";
    }
}

TEST(FaceMergerTest, MergedSidesKeepTheirGradientUpTheWall) {
    std::vector<RectFace> rects = {Side(0, 0, 1, 1), Side(1, 0, 2, 1), Side(2, 0, 3, 1)};
    MergeRects(rects);
    ASSERT_EQ(rects.size(), 1u);
    LinePoints points;
    points.Add({1, 1, 0.5f});     // on the top edge
    // This point is not at a corner height, so its shade has to be worked out along the edge: 0.6
    // + 0.4 x 0.5 = 0.8.
    points.Add({3, 0.5f, 0.5f});  // halfway up the right edge
    const MeshData m = Emit(rects, points);
    EXPECT_EQ(CountTJunctions({&m}), 0u);
    for (const GpuVertex& v : m.vertices) {
        // The merge runs sideways, so the shade depends on y alone. A vertex that took its shade
        // from the nearest corner would fail here.
        EXPECT_NEAR(v.occlusion, 0.6f + 0.4f * v.position.y, 1e-6f) << v.position.x << "," << v.position.y;
        EXPECT_GT(v.normal.z, 0.99f);
    }
    const auto area = AreaByFacing({&m});
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(std::get<2>(area.begin()->first), 100) << "faces +z as authored";
}

TEST(FaceMergerTest, RowsOfSlopesMergeAlongTheirRidge) {
    // Ramps rising towards -z, side by side along x, as the loader writes their sloped face.
    const glm::vec3 n = glm::normalize(glm::vec3(0, 1, 1));
    auto slope = [&](float x) {
        StripFace f;
        EXPECT_TRUE(
            StripFace::FromQuad(Vertex({x - 0.5f, -0.5f, 0.5f}, n), Vertex({x + 0.5f, -0.5f, 0.5f}, n),
                                Vertex({x + 0.5f, 0.5f, -0.5f}, n), Vertex({x - 0.5f, 0.5f, -0.5f}, n), f));
        return f;
    };
    // Given out of order, so merging cannot depend on neighbours being next to each other in the
    // list. The faces at 0, 1 and 2 join into one from x = -0.5 to 2.5; the one at 5 starts at 4.5
    // and touches nothing.
    std::vector<StripFace> strips = {slope(2), slope(0), slope(1), slope(5)};
    MergeStrips(strips);
    ASSERT_EQ(strips.size(), 2u) << "three in a row merge; the one apart stays";
    LinePoints points;
    // x = 1 is the middle of one original face, not a seam between two, so it becomes a vertex
    // only because it was added here.
    points.Add({1.0f, 0.5f, -0.5f});  // a vertex of the row above, on the top edge
    MeshData m;
    for (const StripFace& f : strips) EmitStrip(f, points, m.vertices, m.indices);
    // The merged strip has 4 corners and one extra point, which makes 3 triangles; the lone strip
    // needs 2.
    EXPECT_EQ(m.indices.size() / 3, 3u + 2u);
    EXPECT_EQ(CountTJunctions({&m}), 0u);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                        c = m.vertices[m.indices[t + 2]].position;
        // The cross product follows the winding, so a positive dot product with n means the
        // triangle faces the same way as the slope. It also rules out triangles with no area,
        // which would give 0.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "wound as authored";
    }
}

}  // namespace
}  // namespace engine
