/*
 * Checks the two facing components in one small world: the label takes over the camera's rotation,
 * and the looker turns its +z axis towards its target, again after the target has moved.
 */
#include "journey/facing.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"

namespace {

TEST(FacingTest, ALabelTurnsWithTheCameraAndALookerFacesItsTarget) {
    engine::log::SetConsoleOutput(false);
    engine::World world;
    engine::SceneObject& cam = world.CreateObject("Camera");
    cam.AddComponent<engine::Camera>();
    cam.transform().SetEulerAngles({37, 49, 0});
    engine::SceneObject& label = world.CreateObject("Label");
    label.AddComponent<CameraPlaneParallel>();
    engine::SceneObject& target = world.CreateObject("Target");
    target.transform().SetPosition({10, 0, 0});
    engine::SceneObject& looker = world.CreateObject("Looker");
    looker.transform().SetPosition({0, 0, 0});
    // The looker is inactive while LookAt is added, so target is set before the component becomes
    // active.
    looker.SetActive(false);
    looker.AddComponent<LookAt>().target = &target;
    looker.SetActive(true);
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    const glm::quat a = label.transform().rotation(), b = cam.transform().rotation();
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
    const glm::vec3 forward = looker.transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    target.transform().SetPosition({0, 0, -5});
    world.Frame(1.0 / 60);
    EXPECT_NEAR((looker.transform().rotation() * glm::vec3(0, 0, 1)).z, -1.0f, 1e-4f);
}

}  // namespace
