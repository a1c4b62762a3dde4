/*
 * Plays mouse and touch input into a world by writing to its input state and then running a frame.
 * Each gesture is built from single-frame steps, so the world sees press, movement and release in
 * separate frames. Elements are found by path, and their centre becomes the pointer position.
 */
#include "platform/ui/ui_script.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::ui {

SceneObject* UiScript::Find(const std::string& path) const {
    return world_.Find(path);
}

bool UiScript::CenterOf(const std::string& path, glm::vec2& out) const {
    const SceneObject* o = Find(path);
    const RectTransform* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    if (!rt) return false;
    // Lays out first, so the corners are current even if no frame has run since the last change.
    Canvas::LayoutAll(world_);
    const auto c = rt->GetWorldCorners();
    // The mean of the four corners is the centre even for a rotated rectangle. Corners spanning
    // (100, 50) to (300, 90) give (200, 70).
    out = glm::vec2(c[0] + c[1] + c[2] + c[3]) * 0.25f;
    return true;
}

// The host clears last frame's "this frame" flags before writing new input.
void UiScript::Step() {
    // The frame must consume the input before the flags are cleared, or it would miss the press or
    // release just written.
    world_.Frame(dt_);
    world_.input().BeginFrame();
}

bool UiScript::Click(const std::string& path) {
    glm::vec2 p;
    if (!CenterOf(path, p)) return false;
    ClickAt(p);
    return true;
}

void UiScript::ClickAt(glm::vec2 screen) {
    MouseDown(screen);
    MouseUp(screen);
}

void UiScript::MouseDown(glm::vec2 screen) {
    world_.input().SetMousePosition(screen);
    world_.input().PressMouse(0);
    Step();
}
void UiScript::MouseMove(glm::vec2 screen) {
    world_.input().SetMousePosition(screen);
    Step();
}
void UiScript::MouseUp(glm::vec2 screen) {
    world_.input().SetMousePosition(screen);
    world_.input().ReleaseMouse(0);
    Step();
}

void UiScript::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    MouseDown(from);
    // Starts at 1 because MouseDown already covered `from`, and the last step lands on `to`. From
    // x 0 to 100 in 10 steps it visits 10, 20, up to 100. With zero steps the loop, and its
    // division, is skipped.
    for (int i = 1; i <= steps; ++i) MouseMove(from + (to - from) * (float(i) / float(steps)));
    MouseUp(to);
}

void UiScript::TouchBegin(int finger, glm::vec2 screen) {
    world_.input().SetTouch({finger, screen, Touch::Phase::Began});
    Step();
}
void UiScript::TouchMove(int finger, glm::vec2 screen) {
    world_.input().SetTouch({finger, screen, Touch::Phase::Moved});
    Step();
}
void UiScript::TouchEnd(int finger, glm::vec2 screen) {
    world_.input().SetTouch({finger, screen, Touch::Phase::Ended});
    Step();
}

void UiScript::Frames(int n) {
    for (int i = 0; i < n; ++i) Step();
}

}  // namespace engine::ui
