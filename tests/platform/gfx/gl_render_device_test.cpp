// The GL device on a real context (llvmpipe offscreen here).

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "gl_test_window.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/renderer.hpp"
#include "support/showcase_scene.hpp"

namespace engine {
namespace {

using testing::PixelAt;

constexpr int kWidth = 320, kHeight = 180;

// A cube that is not static (drawn on its own every frame), placed by the test frame by frame.
SceneObject& MovingCube(World& world, const char* material) {
    SceneObject& o = world.CreateObject("Cube");
    o.AddComponent<MeshFilter>().meshName = "Block_Cube";
    auto& r = o.AddComponent<MeshRenderer>();
    r.materials = {material};
    r.isStatic = false;
    return o;
}

struct Frames {
    std::vector<std::vector<uint8_t>> pixels;
    glm::ivec2 probe{0};  // the screen point both cubes cross
};

// Frames of a scene without a ground, so the sky shows: one cube passes close to the camera at
// the probe point, leaves the probe to the sky for a frame, then another cube stands farther
// away on the same line of sight. Every frame is read back.
Frames DrawSequence(SdlWindow& window, GlDeviceOptions::DepthReuse reuse, std::string& problem) {
    Frames out;
    window.CreateDevice(problem);  // makes the window's context current
    GlDeviceOptions options;
    options.depthReuse = reuse;
    auto device = CreateGlRenderDevice(problem, options);
    if (!device) return out;
    World world;
    window.ApplySize(world.services().screen());
    Renderer renderer(world, std::move(device));
    renderer.Attach();
    for (int x = -2; x <= 2; ++x) AddShowcaseBlock(world, "Block_Cube", "Block_Stone", {x, 0, -2});
    SceneObject& cam = world.CreateObject("Camera");
    const glm::vec3 eye(-6.0f, 8.0f, 10.0f);
    cam.transform().SetPosition(eye);
    cam.transform().LookAt({0.0f, 0.0f, 0.0f});
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 4.0f;
    const glm::vec3 along = glm::normalize(-eye);
    SceneObject& near = MovingCube(world, "Block_Red");
    SceneObject& far = MovingCube(world, "Block_Blue");
    const glm::vec3 away(40.0f, 0.0f, 0.0f);
    const glm::vec3 nearSpot = eye + along * 8.0f + glm::vec3(2.0f, 1.5f, 0.0f);
    const glm::vec3 farSpot = nearSpot + along * 6.0f;
    const glm::vec3 s = camera.WorldToScreenPoint(nearSpot);
    out.probe = {static_cast<int>(s.x), static_cast<int>(s.y)};
    const glm::vec3 nearAt[] = {nearSpot, away, away, nearSpot, away};
    const glm::vec3 farAt[] = {away, away, farSpot, farSpot, farSpot};
    for (int f = 0; f < 5; ++f) {
        near.transform().SetPosition(nearAt[f]);
        far.transform().SetPosition(farAt[f]);
        world.Frame(1.0 / 60.0);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!renderer.ReadPixels(px, w, h)) return {};
        out.pixels.push_back(std::move(px));
    }
    return out;
}

TEST(GlRenderDeviceTest, KeepingTheDepthBufferBetweenFramesDrawsWhatClearingItDraws) {
    std::string problem;
    auto window = testing::OpenTestWindow(kWidth, kHeight, problem);
    if (!window) GTEST_SKIP() << "no GL here: " << problem;
    const Frames cleared = DrawSequence(*window, GlDeviceOptions::DepthReuse::Never, problem);
    if (cleared.pixels.empty()) GTEST_SKIP() << "no usable GL: " << problem;
    const Frames kept = DrawSequence(*window, GlDeviceOptions::DepthReuse::Always, problem);
    ASSERT_EQ(kept.pixels.size(), cleared.pixels.size());
    for (size_t f = 0; f < kept.pixels.size(); ++f)
        EXPECT_TRUE(kept.pixels[f] == cleared.pixels[f]) << "frame " << f;

    // The probe shows the near cube, the sky, then the far cube: the near cube's depth from two
    // frames before does not hide it.
    auto probe = [&](size_t f) { return PixelAt(kept.pixels[f], kWidth, kept.probe.x, kept.probe.y); };
    EXPECT_GT(probe(0).r, probe(0).b);
    EXPECT_GT(probe(2).b, probe(2).r);
    EXPECT_GT(probe(4).b, probe(4).r);
    EXPECT_GT(probe(3).r, probe(3).b) << "the near cube in front of the far one";
}

}  // namespace
}  // namespace engine
