// Drawing tests on a real GL context (llvmpipe offscreen here).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "gl_test_window.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/renderer.hpp"
#include "platform/gfx/screen.hpp"
#include "platform/gfx/showcase_scene.hpp"

namespace engine {
namespace {

using testing::PixelAt;

class RendererGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        window_ = testing::OpenTestWindow(kWidth, kHeight, problem);
        if (!window_) GTEST_SKIP() << "no GL here: " << problem;
        auto device = window_->CreateDevice(problem);
        if (device->isNull()) GTEST_SKIP() << "no usable GL: " << problem;
        world_ = std::make_unique<World>();
        renderer_ = std::make_unique<Renderer>(*world_, std::move(device));
        renderer_->Attach();
    }
    void TearDown() override {
        renderer_.reset();
        world_.reset();
        window_.reset();
    }
    std::vector<uint8_t> Frame() {
        world_->Frame(1.0 / 60.0);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer_->ReadPixels(px, w, h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return px;
    }

    static constexpr int kWidth = 480, kHeight = 270;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Renderer> renderer_;
};

TEST_F(RendererGlTest, ShowcaseSceneIsDrawnWithTheBlockColourAtABlocksScreenPoint) {
    ShowcaseOptions options;
    ShowcaseScene scene = BuildShowcaseScene(*world_, options);
    std::vector<uint8_t> px;
    for (int i = 0; i < 30; ++i) px = Frame();
    const char* out = std::getenv("RAMBLEWICK_SHOWCASE_PNG");
    if (out) renderer_->SaveScreenshot(out);

    // Not blank: many distinct colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 7) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    // A roof cube in the middle of the first building, seen from above: its top face is lit
    // roof red (material colour, toon-lit), far from the sky and the ground greens.
    SceneObject* roofTop = nullptr;
    for (SceneObject* b : scene.blocks) {
        auto* r = b->GetComponent<MeshRenderer>();
        if (r->materials[0] == "Block_Roof" && b->GetComponent<MeshFilter>()->meshName == "Block_Cube" &&
            (!roofTop || b->transform().position().y > roofTop->transform().position().y))
            roofTop = b;
    }
    ASSERT_NE(roofTop, nullptr);
    const glm::vec3 s = scene.camera->WorldToScreenPoint(roofTop->transform().position() + glm::vec3(0, 0.5f, 0));
    const auto p = PixelAt(px, kWidth, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(p.r, 150) << p.r << "," << p.g << "," << p.b;
    EXPECT_LT(p.g, p.r * 0.7) << p.r << "," << p.g << "," << p.b;
    EXPECT_LT(p.b, p.r * 0.7) << p.r << "," << p.g << "," << p.b;
}

}  // namespace
}  // namespace engine
