// Drawing tests on a real GL context (llvmpipe offscreen here).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "gl_test_window.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/renderer.hpp"
#include "support/showcase_scene.hpp"

namespace engine {
namespace {

using testing::PixelAt;

// A window with a renderer attached. Open() skips the test when there is no GL here; GTEST_SKIP
// only leaves the function it is written in, so a test body that calls Open() returns at once
// when IsSkipped().
class GlRendererFixture : public ::testing::Test {
protected:
    void Open(int width, int height, World::Options options = {}) {
        std::string problem;
        width_ = width, height_ = height;
        window_ = testing::OpenTestWindow(width, height, problem);
        if (!window_) GTEST_SKIP() << "no GL here: " << problem;
        auto device = window_->CreateDevice(problem);
        if (device->isNull()) GTEST_SKIP() << "no usable GL: " << problem;
        world_ = std::make_unique<World>(options);
        window_->ApplySize(world_->services().screen());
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
        EXPECT_EQ(w, width_);
        EXPECT_EQ(h, height_);
        return px;
    }

    int width_ = 0, height_ = 0;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Renderer> renderer_;
};

// RAMBLEWICK_SHOWCASE_PNG=path writes the showcase frame, drawn at 1280x720, for a look at it.
class RendererGlTest : public GlRendererFixture {
protected:
    void SetUp() override {
        if (std::getenv("RAMBLEWICK_SHOWCASE_PNG"))
            Open(1280, 720);
        else
            Open(480, 270);
    }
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
    for (size_t i = 0; i + 3 < px.size(); i += 4 * 7)
        colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    // The front corner of the first building's stone platform, nothing above it: its top face
    // shows the stone colour, lit by the sun (the toon lit colour times the light colour).
    SceneObject* corner = nullptr;
    for (SceneObject* b : scene.blocks)
        if (b->transform().position() == glm::vec3(-2, 0, 7)) corner = b;
    ASSERT_NE(corner, nullptr);
    const glm::vec3 s = scene.camera->WorldToScreenPoint(glm::vec3(-1.7f, 0.5f, 6.7f));
    const auto p = PixelAt(px, width_, static_cast<int>(s.x), static_cast<int>(s.y));
    const glm::vec3 expected = glm::vec3(0xc9, 0xc4, 0xbb) * glm::vec3(1.0f, 0.97f, 0.92f);
    EXPECT_NEAR(p.r, expected.r, 24) << p.r << "," << p.g << "," << p.b;
    EXPECT_NEAR(p.g, expected.g, 24) << p.r << "," << p.g << "," << p.b;
    EXPECT_NEAR(p.b, expected.b, 24) << p.r << "," << p.g << "," << p.b;
}

// A small scene seen from above at an angle; the camera is set up by OpenScene().
class RendererGlSceneTest : public GlRendererFixture {
protected:
    void OpenScene(World::Options options = {}) {
        Open(320, 180, std::move(options));
        if (IsSkipped()) return;
        SceneObject& cam = world_->CreateObject("Camera");
        cam.transform().SetPosition({-6.0f, 8.0f, 10.0f});
        cam.transform().LookAt({0.0f, 0.0f, 0.0f});
        camera_ = &cam.AddComponent<Camera>();
        camera_->orthographicSize = 4.0f;
    }
    // An upright quad over pixels [lo, hi] showing the whole of its texture; the caller adds the
    // command that draws it.
    static void AddQuad(ui::DrawList& list, glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
        const uint32_t base = static_cast<uint32_t>(list.vertices.size());
        list.vertices.push_back({lo, {0, 0}, color});
        list.vertices.push_back({{hi.x, lo.y}, {1, 0}, color});
        list.vertices.push_back({hi, {1, 1}, color});
        list.vertices.push_back({{lo.x, hi.y}, {0, 1}, color});
        list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The screen rectangle (x0, y0, x1, y1) around a unit cell, a pixel wider all round.
    glm::ivec4 CellRect(const glm::ivec3& cell) const {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                glm::vec3(cell) + glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            const glm::vec3 s = camera_->WorldToScreenPoint(corner);
            lo = glm::min(lo, glm::vec2(s)), hi = glm::max(hi, glm::vec2(s));
        }
        return {static_cast<int>(lo.x) - 1, static_cast<int>(lo.y) - 1, static_cast<int>(hi.x) + 1,
                static_cast<int>(hi.y) + 1};
    }

    Camera* camera_ = nullptr;
};

TEST_F(RendererGlSceneTest, ABlockAddedToAndRemovedFromABatchChangesExactlyItsOwnPixels) {
    OpenScene();
    if (IsSkipped()) return;
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z) AddShowcaseBlock(*world_, "Block_Cube", "Block_Stone", {x, 0, z});
    const std::vector<uint8_t> before = Frame();
    SceneObject& added = AddShowcaseBlock(*world_, "Block_Cube", "Block_Red", {1, 1, 0});
    const std::vector<uint8_t> with = Frame();
    EXPECT_EQ(renderer_->batcher().lastRebuiltChunks(), 1u);

    const glm::ivec4 r = CellRect({1, 1, 0});
    int changed = 0, outside = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const auto a = PixelAt(before, width_, x, y), b = PixelAt(with, width_, x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b) continue;
            ++changed;
            if (x < r.x || x > r.z || y < r.y || y > r.w) ++outside;
        }
    EXPECT_GT(changed, 200);
    EXPECT_EQ(outside, 0) << "pixels changed outside the new block's screen box";

    world_->Destroy(&added);
    Frame();  // destruction happens at the end of this frame
    const std::vector<uint8_t> after = Frame();
    EXPECT_EQ(after, before) << "removing the block restores every pixel";
}

TEST_F(RendererGlSceneTest, TheUiDrawListIsDrawnOnTopWithTexturesAndClipping) {
    OpenScene();
    if (IsSkipped()) return;
    AddShowcaseBlock(*world_, "Block_Cube", "Block_Stone", {0, 0, 0});
    ui::DrawList list;
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, glm::vec4 color) { AddQuad(list, lo, hi, color); };
    // A plain opaque square over the block, a half-transparent one, and a textured one clipped
    // to its left half.
    quad({150, 80}, {170, 100}, {0, 0, 1, 1});
    list.commands.push_back({nullptr, 0, 6});
    quad({10, 10}, {30, 30}, {1, 1, 1, 0.5f});
    list.commands.push_back({nullptr, 6, 6});
    auto image = std::make_shared<ui::Image2D>();
    image->width = 2;
    image->height = 1;
    image->rgba = {255, 0, 0, 255, 0, 255, 0, 255};  // red left, green right
    quad({200, 10}, {240, 30}, {1, 1, 1, 1});
    list.commands.push_back({image, 12, 6, true, {200, 0, 20, 180}});
    renderer_->SetUiProvider([&] { return &list; });
    const auto px = Frame();

    const auto over = PixelAt(px, width_, 160, 90);
    EXPECT_EQ(over.r, 0);
    EXPECT_EQ(over.g, 0);
    EXPECT_EQ(over.b, 255);
    renderer_->SetUiProvider({});
    const auto plain = Frame();
    const auto sky = PixelAt(plain, width_, 20, 20), half = PixelAt(px, width_, 20, 20);
    EXPECT_NEAR(half.r, (sky.r + 255) / 2, 2);
    EXPECT_NEAR(half.b, (sky.b + 255) / 2, 2);
    const auto left = PixelAt(px, width_, 203, 20);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.g, 60);
    const auto clipped = PixelAt(px, width_, 235, 20), under = PixelAt(plain, width_, 235, 20);
    EXPECT_EQ(clipped.r, under.r) << "the right half is clipped away";
    EXPECT_EQ(clipped.g, under.g);

    // A new version of the image is uploaded again.
    image->rgba = {0, 0, 255, 255, 0, 0, 255, 255};
    ++image->version;
    renderer_->SetUiProvider([&] { return &list; });
    const auto again = Frame();
    EXPECT_GT(PixelAt(again, width_, 203, 20).b, 200);
}

TEST_F(RendererGlSceneTest, AnImageOfCoverageDrawsWhiteAndEachChangeUploadsItsOwnForm) {
    OpenScene();
    if (IsSkipped()) return;
    // A 2 x 2 checker (changing both ways, so it is sampled, not drawn as plain strips) stretched
    // over 40 x 20 pixels and tinted magenta: opaque bottom left and top right, clear elsewhere.
    auto image = std::make_shared<ui::Image2D>();
    image->width = image->height = 2;
    image->alpha = {255, 0, 0, 255};
    ui::DrawList list;
    AddQuad(list, {200, 10}, {240, 30}, {1.0f, 0.5f, 1.0f, 1.0f});
    list.commands.push_back({image, 0, 6});
    const auto plain = Frame();
    renderer_->SetUiProvider([&] { return &list; });
    // Well inside the bottom left and bottom right texels.
    const int left = 203, right = 237, y = 12;
    auto expect = [&](const std::vector<uint8_t>& px, int x, int r, int g, int b, const char* what) {
        const auto p = PixelAt(px, width_, x, y);
        EXPECT_NEAR(p.r, r, 1) << what;
        EXPECT_NEAR(p.g, g, 1) << what;
        EXPECT_NEAR(p.b, b, 1) << what;
    };
    const auto sceneLeft = PixelAt(plain, width_, left, y), sceneRight = PixelAt(plain, width_, right, y);
    const auto coverage = Frame();
    expect(coverage, left, 255, 128, 255, "white coverage times the tint");
    expect(coverage, right, sceneRight.r, sceneRight.g, sceneRight.b, "no coverage: the scene shows");

    // The same image, four bytes a texel now: the texture it had is replaced, not read as alpha.
    image->alpha.clear();
    image->rgba = {0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255};
    ++image->version;
    const auto colours = Frame();
    expect(colours, left, 0, 0, 255, "a blue texel times the tint");
    expect(colours, right, 255, 0, 0, "a red one");

    // And back to coverage, the other way round.
    image->rgba.clear();
    image->alpha = {0, 255, 255, 0};
    ++image->version;
    const auto back = Frame();
    expect(back, left, sceneLeft.r, sceneLeft.g, sceneLeft.b, "no coverage on the left now");
    expect(back, right, 255, 128, 255, "coverage on the right");
}

TEST_F(RendererGlSceneTest, TheSceneUnderAnOpaqueBottomBarIsLeftOutWithoutChangingAPixel) {
    OpenScene();
    if (IsSkipped()) return;
    for (int x = -2; x <= 2; ++x) AddShowcaseBlock(*world_, "Block_Cube", "Block_Stone", {x, 0, x});
    // An opaque bar over the bottom 60 rows, a half-transparent square above it.
    ui::DrawList bar;
    auto quad = [&](glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
        AddQuad(bar, lo, hi, color);
        bar.commands.push_back({nullptr, static_cast<uint32_t>(bar.indices.size() - 6), 6});
    };
    quad({0, 0}, {float(width_), 60}, {0.2f, 0.3f, 0.5f, 1.0f});
    quad({100, 50}, {140, 90}, {1, 1, 1, 0.5f});
    renderer_->SetUiProvider([&] { return &bar; });

    // Frames taking turns with and without the bar, and with and without leaving the scene out:
    // every frame with the bar shows the same, and so does every frame without it.
    std::vector<uint8_t> withBar, without;
    for (int round = 0; round < 3; ++round)
        for (bool skip : {true, false}) {
            renderer_->settings().skipSceneUnderOpaqueUi = skip;
            renderer_->SetUiProvider([&] { return &bar; });
            const auto a = Frame();
            renderer_->SetUiProvider({});
            const auto b = Frame();
            if (withBar.empty()) withBar = a, without = b;
            EXPECT_EQ(a, withBar) << "round " << round << (skip ? ", scene left out" : "");
            EXPECT_EQ(b, without) << "round " << round;
        }
    // The bar really hides part of the scene: its rows differ from the frame without it.
    int hidden = 0;
    for (int x = 0; x < width_; ++x) {
        const auto p = PixelAt(withBar, width_, x, 10), q = PixelAt(without, width_, x, 10);
        hidden += p.r != q.r || p.g != q.g || p.b != q.b;
    }
    EXPECT_GT(hidden, width_ / 2);
}

TEST_F(RendererGlSceneTest, AShaderThatDoesNotCompileIsReportedAndDrawsMagenta) {
    // A copy of the content whose toon shader is broken.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ramblewick-broken-shader-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(DefaultContentDir(), dir, std::filesystem::copy_options::recursive);
    {
        std::ofstream(dir / "Shaders" / "Toon.frag")
            << "out vec4 fragColor; void main() { fragColor = oops; }\n";
    }
    log::Capture capture;
    World::Options options;
    options.contentDir = dir.string();
    OpenScene(options);
    if (IsSkipped()) return;
    AddShowcaseBlock(*world_, "Block_Cube", "Block_Stone", {0, 0, 0});
    const auto px = Frame();
    const glm::vec3 s = camera_->WorldToScreenPoint({0.0f, 0.5f, 0.0f});
    const auto p = PixelAt(px, width_, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 255);
    const auto lines = capture.Matching("Toon");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Shaders/Toon"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("oops"), std::string::npos) << "the compiler's message: " << lines[0];
    Frame();
    EXPECT_EQ(capture.Matching("Toon").size(), 1u) << "reported once";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
