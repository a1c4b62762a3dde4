#pragma once
// Driving the UI from tests and tools: find an element by its path and press, drag or click
// it through the world's input, running real frames so the event system delivers everything
// as it would for a player. Each step runs at least one frame of `frameSeconds`.
//
//   engine::ui::UiScript ui(world);
//   EXPECT_TRUE(ui.Click("Canvas/Shop/BuyButton"));

#include <glm/vec2.hpp>
#include <string>

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace engine::ui {

class UiScript {
public:
    explicit UiScript(World& world, double frameSeconds = 1.0 / 60.0) : world_(world), dt_(frameSeconds) {}

    // An object by path ("Canvas/Panel/Button"), searched over the world's scenes.
    SceneObject* Find(const std::string& path) const;
    // The screen point at the centre of an object's rectangle; false when it has none.
    bool CenterOf(const std::string& path, glm::vec2& out) const;

    // Mouse: press and release at the element's centre on two frames. False when the element
    // is missing or has no rectangle (nothing is pressed then).
    bool Click(const std::string& path);
    void ClickAt(glm::vec2 screen);
    void MouseDown(glm::vec2 screen);
    void MouseMove(glm::vec2 screen);
    void MouseUp(glm::vec2 screen);
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10);

    // Touches by finger id.
    void TouchBegin(int finger, glm::vec2 screen);
    void TouchMove(int finger, glm::vec2 screen);
    void TouchEnd(int finger, glm::vec2 screen);

    // Runs frames with no new input.
    void Frames(int n);

private:
    void Step();
    World& world_;
    double dt_;
};

}  // namespace engine::ui
