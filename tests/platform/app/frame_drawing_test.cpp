/*
 * Checks that a FrameDrawing hooks itself into a world, so that World::Frame alone draws the scene
 * and the UI. The tests give it a null device, run frames and read back its running totals and
 * last UI list. While it lives, Renderer::Of finds its renderer through the world; its end must
 * undo that, because the world can outlive it.
 */
#include "platform/app/frame_drawing.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine {
namespace {

// A camera over one block, and a canvas with one image: the smallest frame with both halves.
struct SmallScene {
    World world;
    SmallScene() {
        SceneObject& cam = world.CreateObject("Camera");
        cam.transform().SetPosition({0.0f, 8.0f, -8.0f});
        cam.transform().LookAt({0.0f, 0.0f, 0.0f});
        cam.AddComponent<Camera>();
        SceneObject& block = world.CreateObject("Block");
        block.AddComponent<MeshFilter>().meshName = "Block_Cube";
        block.AddComponent<MeshRenderer>().materials = {"Block_Stone"};
        SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        SceneObject& image = world.CreateObject("Image", &canvas);
        image.AddComponent<ui::RectTransform>().SetSizeDelta({100.0f, 50.0f});
        image.AddComponent<ui::Image>();
    }
};

TEST(FrameDrawing, EveryFrameDrawsTheSceneAndTheUiOnTheNullDevice) {
    SmallScene s;
    FrameDrawing drawing(s.world, nullptr);
    EXPECT_TRUE(drawing.renderer().isNull());
    for (int i = 0; i < 3; ++i) s.world.Frame(1.0 / 60);
    const FrameDrawing::Totals& t = drawing.totals();
    EXPECT_EQ(t.frames, 3);
    // Two draw calls a frame at the least: 3 frames times 2 is 6.
    EXPECT_GE(t.drawCalls, 6u) << "the block and the UI, every frame";
    EXPECT_GT(t.triangles, 0u);
    // The scene does not change, so three equal frames give a multiple of 3. Zero would pass too,
    // which the next check rules out.
    EXPECT_EQ(t.uiCommands % 3, 0u);
    EXPECT_GE(t.uiCommands, 3u);
    EXPECT_FALSE(drawing.uiList().commands.empty());
    EXPECT_EQ(Renderer::Of(s.world), &drawing.renderer());
}

TEST(FrameDrawing, GoingAwayLeavesTheWorldUndrawn) {
    SmallScene s;
    {
        // The inner scope ends the drawing while the world still has a frame to run.
        FrameDrawing drawing(s.world, nullptr);
        s.world.Frame(1.0 / 60);
    }
    EXPECT_EQ(Renderer::Of(s.world), nullptr);
    s.world.Frame(1.0 / 60);  // no hook of it is left to run
}

}  // namespace
}  // namespace engine
