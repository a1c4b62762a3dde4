#pragma once
// A small HUD for tests: a world with a screen canvas, an event system, a fresh saved record in
// memory and helpers that add UI objects. Each test builds only the pieces it looks at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::testing {

class HudTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        engine::log::SetConsoleOutput(false);
        world = std::make_unique<engine::World>();
        RegisterGameComponents(world->services().components());
        prefs = std::make_shared<engine::MemoryPreferenceStore>();
        world->services().SetPreferences(prefs);
        save = std::make_shared<SaveState>();
        save->money = 0;
        SaveState::Transient(save);
        world->CreateObject("Game").AddComponent<Game>();
        world->CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        canvasObject = &world->CreateObject("Canvas");
        canvasRect = &canvasObject->AddComponent<engine::ui::RectTransform>();
        canvasObject->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override { world.reset(); }

    // A UI object under `parent` (the canvas by default), centred at `at` with `size`.
    engine::SceneObject& AddUi(const std::string& name, glm::vec2 at = glm::vec2(0.0f),
                               glm::vec2 size = glm::vec2(100.0f), engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world->CreateObject(name, parent ? parent : canvasObject);
        auto& rect = o.AddComponent<engine::ui::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Frame(kFrame);
    }

    std::shared_ptr<engine::MemoryPreferenceStore> prefs;
    std::shared_ptr<SaveState> save;
    std::unique_ptr<engine::World> world;
    engine::SceneObject* canvasObject = nullptr;
    engine::ui::RectTransform* canvasRect = nullptr;
};

}  // namespace Tollerby::testing
