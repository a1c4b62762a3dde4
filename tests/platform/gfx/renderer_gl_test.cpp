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

    // The front corner of the first building's stone platform, nothing above it: its top face
    // shows the stone colour, lit by the sun (the toon lit colour times the light colour).
    SceneObject* corner = nullptr;
    for (SceneObject* b : scene.blocks)
        if (b->transform().position() == glm::vec3(-2, 0, 7)) corner = b;
    ASSERT_NE(corner, nullptr);
    const glm::vec3 s = scene.camera->WorldToScreenPoint(glm::vec3(-1.7f, 0.5f, 6.7f));
    const auto p = PixelAt(px, kWidth, static_cast<int>(s.x), static_cast<int>(s.y));
    const glm::vec3 expected = glm::vec3(0xc9, 0xc4, 0xbb) * glm::vec3(1.0f, 0.97f, 0.92f);
    EXPECT_NEAR(p.r, expected.r, 24) << p.r << "," << p.g << "," << p.b;
    EXPECT_NEAR(p.g, expected.g, 24) << p.r << "," << p.g << "," << p.b;
    EXPECT_NEAR(p.b, expected.b, 24) << p.r << "," << p.g << "," << p.b;
}

}  // namespace
}  // namespace engine
