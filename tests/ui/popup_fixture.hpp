#pragma once
// An authored popup (a template of content/Ui) under a screen canvas scaled like the HUD's,
// headless with a fixed frame time, on a fresh saved record; pictures of it go to
// <build>/ui_snapshots/ for people to look at.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "economy/save_state.hpp"
#include "game/game_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/draw_list_raster.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/ui_draw.hpp"
#include "platform/ui/ui_script.hpp"

namespace Tollerby::testing {

constexpr double kFrame = 1.0 / 60.0;

class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetConsoleOutput(false);
        RegisterGameComponents(registry);
        SaveState::Transient(std::make_shared<SaveState>());
    }

    // The screen, the canvas and the popup `templatePath`, left closed; returns its root.
    engine::SceneObject* Load(const std::string& templatePath, int width = 1280, int height = 720) {
        world.services().screen().SetSize(width, height);
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        canvas->AddComponent<engine::ui::CanvasScaler>().referenceResolution = {1280, 720};
        world.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        const engine::Template* t = world.resources().LoadTemplate(templatePath);
        EXPECT_NE(t, nullptr) << templatePath;
        if (!t) return nullptr;
        engine::InstantiateOptions options;
        options.registry = &registry;
        options.parent = canvas;
        engine::SceneObject* root = engine::Instantiate(world, *t, options);
        EXPECT_NE(root, nullptr) << templatePath;
        if (root) root->SetActive(false);
        Frame();
        return root;
    }

    void Frame() {
        world.Frame(kFrame);
        world.input().BeginFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until `done` holds (at most `limit`); how many it took, or -1.
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        for (int i = 0; i <= limit; ++i) {
            if (done()) return i;
            Frame();
        }
        return -1;
    }

    // Draws the UI on the CPU and writes <build>/ui_snapshots/<name>_<w>x<h>.png.
    engine::ui::Image2D Snapshot(const std::string& name) {
        engine::ui::DrawList list;
        engine::ui::BuildDrawList(world, list);
        const int w = world.services().screen().width(), h = world.services().screen().height();
        engine::ui::Image2D img =
            engine::ui::RasterizeDrawList(list, w, h, glm::vec4(0.45f, 0.75f, 0.95f, 1.0f));
        const auto dir = std::filesystem::path(RAMBLEWICK_BINARY_PATH).parent_path() / "ui_snapshots";
        std::filesystem::create_directories(dir);
        const std::string file =
            (dir / (name + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        EXPECT_TRUE(engine::ui::WritePng(img, file)) << file;
        return img;
    }

    engine::ComponentRegistry registry;
    engine::World world{engine::World::Options{7, ""}};
    engine::SceneObject* canvas = nullptr;
    engine::ui::UiScript ui{world};
};

}  // namespace Tollerby::testing
