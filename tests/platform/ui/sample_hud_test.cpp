// The sample HUD (content/Ui/SampleHud.json) drawn on the CPU at a landscape and a portrait
// screen. Pictures go to <build>/ui_snapshots/ for people to look at; the test checks the
// places that show the layout is right.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/anim_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/draw_list_raster.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_components.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_script.hpp"

namespace engine::ui {
namespace {

struct HudCase {
    int width, height;
};

class SampleHud : public ::testing::TestWithParam<HudCase> {};

std::string SnapshotDir() {
    const auto dir = std::filesystem::path(RAMBLEWICK_BINARY_PATH).parent_path() / "ui_snapshots";
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST_P(SampleHud, LaysOutAndDrawsAtThisScreenSize) {
    const HudCase c = GetParam();
    log::Capture capture;
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    anim::RegisterAnimComponents(registry);
    World world;
    world.services().screen().SetSize(c.width, c.height);
    const Template* t = world.resources().LoadTemplate("Ui/SampleHud");
    ASSERT_NE(t, nullptr);
    InstantiateOptions opts;
    opts.registry = &registry;
    ASSERT_NE(Instantiate(world, *t, opts), nullptr);
    world.Frame(1.0 / 60);
    EXPECT_EQ(capture.CountErrors(), 0u);

    DrawList list;
    BuildDrawList(world, list);
    const Image2D img = RasterizeDrawList(list, c.width, c.height, glm::vec4(0.45f, 0.75f, 0.95f, 1.0f));
    const std::string file =
        SnapshotDir() + "/sample_hud_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
    EXPECT_TRUE(WritePng(img, file));

    UiScript ui(world);
    auto centre = [&](const std::string& path) {
        glm::vec2 p;
        EXPECT_TRUE(ui.CenterOf("SampleHud/" + path, p)) << path;
        return p;
    };
    auto inside = [&](const std::string& path) {
        const glm::vec2 p = centre(path);
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, c.width);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, c.height);
        return p;
    };
    // The top bar spans the top, the shop the bottom; the four buttons sit side by side inside it.
    const glm::vec2 top = inside("Safe/TopBar");
    const glm::vec2 shop = inside("Safe/Shop");
    EXPECT_GT(top.y, c.height * 0.85f);
    EXPECT_LT(shop.y, c.height * 0.2f);
    float lastX = 0;
    for (const char* b : {"Crew", "Speed", "Package", "Drone"}) {
        const glm::vec2 p = inside(std::string("Safe/Shop/") + b);
        EXPECT_GT(p.x, lastX);
        lastX = p.x;
    }
    // The popup is centred, over a dimmed screen: the sky at a corner is darker than the clear colour.
    const glm::vec2 popup = inside("Popup");
    EXPECT_NEAR(popup.x, c.width * 0.5f, 1.0f);
    const glm::vec4 corner = PixelAt(img, c.width / 2, int(c.height * 0.3f));
    EXPECT_LT(corner.b, 0.6f);
    const glm::vec4 panel = PixelAt(img, int(popup.x) - 150, int(popup.y) - 10);
    EXPECT_GT(panel.r, 0.9f);  // the cream popup panel
    // The counters' text was drawn.
    EXPECT_NE(world.Find("SampleHud/Safe/TopBar/Money/Value")->GetComponent<Text>()->texture(), nullptr);
    // The claim button can be clicked through the event system once one is in the scene.
}

INSTANTIATE_TEST_SUITE_P(Screens, SampleHud, ::testing::Values(HudCase{1280, 720}, HudCase{720, 1280}),
                         [](const ::testing::TestParamInfo<HudCase>& p) {
                             return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
}  // namespace engine::ui
