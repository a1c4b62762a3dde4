/*
 * Sets up a small UI world for each test: the constructor creates the canvas and the event system,
 * and the Add helpers then hang rectangles below the canvas or below a given parent. AddImage and
 * AddButton both go through Add, so one Box describes the layout of every element. GoogleTest
 * constructs a new fixture per test, so objects added in one test do not reach another.
 */
#pragma once
// A screen canvas with an event system, and a helper to add rectangles to it, for UI tests.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_script.hpp"

namespace engine::ui::testing {

// Tests fill this by position, so the order of the fields matters. An empty {} gives a 100×100 box
// centred on its parent. The size is added to the span between the anchors, so it is the real size
// only where both anchors coincide.
struct Box {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.0f}, size{100.0f};
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : ui(world) {
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        events = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
    }
    // This world's screen (1280×720 until a test sets another).
    Screen& screen() { return world.services().screen(); }

    // A null parent means the canvas, so nothing added here ends up outside it.
    SceneObject& Add(const std::string& name, const Box& b, SceneObject* parent = nullptr) {
        SceneObject& o = world.CreateObject(name, parent ? parent : canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(b.anchorMin, b.anchorMax);
        rt.SetPivot(b.pivot);
        rt.SetSizeDelta(b.size);
        rt.SetAnchoredPosition(b.position);
        return o;
    }
    Image& AddImage(const std::string& name, const Box& b, SceneObject* parent = nullptr) {
        return Add(name, b, parent).AddComponent<Image>();
    }
    Button& AddButton(const std::string& name, const Box& b, SceneObject* parent = nullptr) {
        SceneObject& o = Add(name, b, parent);
        // The image sits on the button's own object, which gives the button a rectangle to draw.
        o.AddComponent<Image>();
        return o.AddComponent<Button>();
    }

    // Must stay declared before `ui`, which is constructed from it; members are initialised in
    // declaration order and destroyed in reverse.
    World world;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    UiScript ui;
};

}  // namespace engine::ui::testing
