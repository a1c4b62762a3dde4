// The renderer on the null device: the headless mode runs the same frame code without GL.

#include "platform/gfx/renderer.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "support/showcase_scene.hpp"

namespace engine {
namespace {

// Once attached, the renderer draws as part of world.Frame(), so the statistics are filled without
// a direct Render() call. Draw calls and triangles are counted even though the device has no
// pixels to give back.
TEST(RendererNullTest, DrawsTheSameFrameWithoutGraphics) {
    World world;
    Renderer renderer(world, std::make_unique<NullRenderDevice>());
    renderer.Attach();
    EXPECT_EQ(Renderer::Of(world), &renderer);
    ShowcaseOptions o;
    BuildShowcaseScene(world, o);
    world.Frame(1.0 / 60.0);
    EXPECT_TRUE(renderer.isNull());
    EXPECT_GT(renderer.lastFrameStats().drawCalls, 5u);
    EXPECT_GT(renderer.lastFrameStats().triangles, 1000u);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_FALSE(renderer.ReadPixels(px, w, h));
    // Capturing starts just before the screenshot, so the one error counted is the one the failed
    // save reports.
    log::Capture capture;
    EXPECT_FALSE(renderer.SaveScreenshot("/tmp/never.png"));
    EXPECT_EQ(capture.CountErrors(), 1u);
    renderer.Detach();
    EXPECT_EQ(Renderer::Of(world), nullptr);
}

// Both renderers look at the same world and are called directly, neither being attached, so the
// settings alone make the difference. The factor is multiplied out to stay in whole numbers: with
// 601 naive calls, merging may use at most 75, as 75 * 8 = 600.
TEST(RendererNullTest, MergingDrawsFarFewerCallsThanOneCallPerObject) {
    World world;
    ShowcaseOptions o;
    o.stationBlocks = 600;
    o.particles = false;
    BuildShowcaseScene(world, o);
    Renderer merged(world, std::make_unique<NullRenderDevice>());
    Renderer::Settings naiveSettings;
    naiveSettings.mergeStatic = false;
    naiveSettings.cullHiddenFaces = false;
    naiveSettings.frustumCulling = false;
    Renderer naive(world, std::make_unique<NullRenderDevice>(), naiveSettings);
    merged.Render();
    naive.Render();
    EXPECT_GT(naive.lastFrameStats().drawCalls, 600u);
    EXPECT_LT(merged.lastFrameStats().drawCalls * 8, naive.lastFrameStats().drawCalls);
    EXPECT_LT(merged.lastFrameStats().triangles, naive.lastFrameStats().triangles);
}

TEST(RendererNullTest, TheFloorAloneIsTheGroundAndTheSky) {
    World world;
    ShowcaseOptions o;
    o.stationBlocks = 600;
    BuildShowcaseScene(world, o);
    Renderer renderer(world, std::make_unique<NullRenderDevice>());
    renderer.Render();
    // Copied by value, since later renders replace the statistics. No world frame runs between the
    // three renders, so the scene stands still and the last draw count can be compared exactly
    // with this one.
    const FrameStats whole = renderer.lastFrameStats();
    renderer.settings().floorOnly = true;
    renderer.Render();
    const FrameStats floor = renderer.lastFrameStats();
    // The ground's own batch, and the sky where the ground leaves any; nothing of the station,
    // the walkers or the particles.
    EXPECT_GE(floor.drawCalls, 1u);
    EXPECT_LE(floor.drawCalls, 4u);
    EXPECT_LT(floor.triangles * 10, whole.triangles);
    renderer.settings().floorOnly = false;
    renderer.Render();
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, whole.drawCalls);
}

TEST(RendererNullTest, PerObjectMaterialCopiesLeaveTheSharedOneAlone) {
    World world;
    SceneObject& a = AddShowcaseBlock(world, "Block_Cube", "Block_Red", {0, 0, 0});
    SceneObject& b = AddShowcaseBlock(world, "Block_Cube", "Block_Red", {3, 0, 0});
    auto* ra = a.GetComponent<MeshRenderer>();
    auto* rb = b.GetComponent<MeshRenderer>();
    // This has to come before the call to material(), which gives the object its own copy and ends
    // the sharing.
    EXPECT_EQ(ra->sharedMaterials()[0], rb->sharedMaterials()[0]);
    MaterialPtr own = ra->material();
    own->SetColor("_LitColor", {0, 1, 0, 1});
    EXPECT_NE(ra->sharedMaterials()[0], rb->sharedMaterials()[0]);
    EXPECT_NE(rb->MaterialFor(0)->GetColor("_LitColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(ra->material(), own) << "the copy is made once";
    // The list of names still holds the shared material's name; the copy does not rename it.
    EXPECT_EQ(ra->materials[0], "Block_Red");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RendererNullTest, TheSkyIsLeftOutWhereTheGroundFillsTheView) {
    World world;
    Renderer renderer(world, std::make_unique<NullRenderDevice>());
    SceneObject& ground = world.CreateObject("Ground");
    ground.AddComponent<MeshFilter>().meshName = "Ground";
    ground.AddComponent<MeshRenderer>().isStatic = true;
    ground.transform().SetLocalScale({400.0f, 1.0f, 400.0f});
    SceneObject& cam = world.CreateObject("Camera");
    cam.AddComponent<Camera>().orthographicSize = 10.0f;
    // Points the camera at the origin and returns the draw calls of one render. With half a view
    // height of 10, the top edge of the view meets the plane y = 0 about 20 units past the origin
    // from the first position, but about 250 past it from the low one, where the camera looks down
    // by only 2 in 50.
    auto look = [&](const glm::vec3& from) {
        cam.transform().SetPosition(from);
        cam.transform().LookAt({0.0f, 0.0f, 0.0f});
        renderer.Render();
        return renderer.lastFrameStats().drawCalls;
    };
    EXPECT_EQ(look({-18.0f, 20.0f, 30.0f}), 1u) << "the ground alone";
    EXPECT_EQ(look({-30.0f, 2.0f, 40.0f}), 2u) << "low over the ground the horizon shows";
    // The ground is marked static, yet its new scale must show in the very next render. The camera
    // returns to the first position, so the size of the ground is what turns one call into two.
    ground.transform().SetLocalScale({4.0f, 1.0f, 4.0f});
    EXPECT_EQ(look({-18.0f, 20.0f, 30.0f}), 2u) << "a small ground leaves the sky around it";
}

}  // namespace
}  // namespace engine
