/*
 * Checks that a camera's conversions between world, viewport and screen agree with each other and
 * follow changes made after an earlier projection. The fixture builds one camera in its own world,
 * and the same tests run for an orthographic and a perspective case. Separate tests cover rays
 * that miss or hit a horizontal plane and the choice of a world's main camera.
 */
#include "platform/gfx/camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine {
namespace {

struct CameraCase {
    const char* name;
    bool orthographic;
    glm::vec3 position;
};

class CameraProjectionTest : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        // The aspect ratio comes from this world's screen service, so the size is set here instead
        // of relying on a default.
        world.services().screen().Set(1280, 720);
        SceneObject& o = world.CreateObject("Camera");
        o.transform().SetPosition(GetParam().position);
        // LookAt turns the camera from where it stands, so the position has to be set first.
        o.transform().LookAt({2.0f, 0.0f, -1.0f});
        camera = &o.AddComponent<Camera>();
        camera->orthographic = GetParam().orthographic;
        // Both lens values are set in both cases: the orthographic projection uses the size and
        // the perspective one the field of view, so the other value has no effect.
        camera->orthographicSize = 8.0f;
        camera->fieldOfView = 50.0f;
    }
    World world;
    // Points to a component held by the object in world, so it is valid only while that world
    // lives.
    Camera* camera = nullptr;
};

TEST_P(CameraProjectionTest, GroundPointToScreenAndBackAlongTheRayHitsTheSamePoint) {
    const Plane ground = Plane::Horizontal(0.0f);
    // The points have y = 0 and so lie on the plane, which makes the ray's hit comparable with the
    // starting point.
    for (const glm::vec3 p : {glm::vec3(2, 0, -1), glm::vec3(-3.5f, 0, 2.25f), glm::vec3(6, 0, -4)}) {
        const glm::vec3 screen = camera->WorldToScreenPoint(p);
        ASSERT_GT(screen.z, 0.0f) << "in front of the camera";
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        float enter = 0.0f;
        ASSERT_TRUE(ground.Raycast(ray, enter));
        const glm::vec3 hit = ray.GetPoint(enter);
        EXPECT_NEAR(hit.x, p.x, 1e-3f);
        EXPECT_NEAR(hit.y, p.y, 1e-3f);
        EXPECT_NEAR(hit.z, p.z, 1e-3f);
        // The second way back needs no plane: screen.z carries the depth from the projection, and
        // passing it in picks the point along the ray.
        const glm::vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    }
}

TEST_P(CameraProjectionTest, TheLookedAtPointIsTheMiddleOfTheViewport) {
    const glm::vec3 v = camera->WorldToViewportPoint({2.0f, 0.0f, -1.0f});
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0.5f, 1e-4f);
    // Above the looked-at point is higher on the screen; y grows upwards from the bottom.
    EXPECT_GT(camera->WorldToViewportPoint({2.0f, 1.0f, -1.0f}).y, 0.5f);
}

// Projecting once and then moving, turning, zooming or resizing projects from the new state.
TEST_P(CameraProjectionTest, ProjectionsFollowEveryChangeOfPoseLensAndScreen) {
    // target is what the camera aims at and stays in the middle, so it cannot show a change of
    // zoom. beside lies off the axis, and its distance from 0.5 is what the later steps compare.
    const glm::vec3 target(2.0f, 0.0f, -1.0f), beside(4.0f, 0.0f, 1.0f);
    const glm::vec3 before = camera->WorldToViewportPoint(beside);
    Transform& t = camera->transform();
    t.SetPosition(t.position() + glm::vec3(1.0f, 0.0f, 0.0f));
    t.LookAt(target);
    EXPECT_NEAR(camera->WorldToViewportPoint(target).x, 0.5f, 1e-4f);
    const glm::vec3 moved = camera->WorldToViewportPoint(beside);
    EXPECT_GT(glm::distance(moved, before), 1e-3f);
    // Both lens values are halved so that the step works for either projection. The orthographic
    // size going from 8 to 4 doubles the distance from the middle.
    camera->orthographicSize = 4.0f;
    camera->fieldOfView = 25.0f;
    const glm::vec3 zoomed = camera->WorldToViewportPoint(beside);
    EXPECT_GT(std::abs(zoomed.x - 0.5f), std::abs(moved.x - 0.5f)) << "a narrower view spreads points out";
    // The aspect falls from 1280 / 720, about 1.78, to 1, so the same sideways offset takes up a
    // larger share of the width.
    world.services().screen().Set(720, 720);
    EXPECT_GT(std::abs(camera->WorldToViewportPoint(beside).x - 0.5f), std::abs(zoomed.x - 0.5f))
        << "a narrower screen spreads them across it";
}

// The last argument turns the case name into the test's suffix. GoogleTest needs such names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Projections, CameraProjectionTest,
                         ::testing::Values(CameraCase{"Orthographic", true, {-10, 12, 14}},
                                           CameraCase{"Perspective", false, {-6, 9, 11}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PlaneTest, RaysThatMissAHorizontalPlane) {
    const Plane ground = Plane::Horizontal(1.0f);
    // Starts at a value no ray here produces, so the 0 expected after the parallel ray shows that
    // a miss writes to it.
    float enter = 5.0f;
    EXPECT_FALSE(ground.Raycast(Ray({0, 3, 0}, {1, 0, 0}), enter)) << "parallel";
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(ground.Raycast(Ray({0, 3, 0}, {0, 1, 0}), enter)) << "pointing away";
    EXPECT_TRUE(ground.Raycast(Ray({0, 3, 0}, {0, -1, 0}), enter));
    // From y = 3 straight down to the plane at y = 1 with a direction of length 1, the distance is
    // 2.
    EXPECT_FLOAT_EQ(enter, 2.0f);
}

TEST(CameraTest, MainCameraIsTheFirstEnabledMainCameraOfTheWorld) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    SceneObject& a = world.CreateObject("A");
    Camera& first = a.AddComponent<Camera>();
    // The older camera gives up the role, so the search has to pass over it. The second one is
    // picked without setting the flag, which shows that isMain starts out true.
    first.isMain = false;
    SceneObject& b = world.CreateObject("B");
    Camera& second = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &second);
    b.SetActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    World other;
    // b is switched on again first, so the null for the other world cannot come from there being
    // no enabled main camera at all.
    b.SetActive(true);
    EXPECT_EQ(Camera::main(other), nullptr) << "cameras belong to their own world";
}

}  // namespace
}  // namespace engine
