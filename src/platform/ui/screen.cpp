/*
 * Keeps one record for the whole process behind static accessors, created on first use with a
 * default size and density.
 */
#include "platform/ui/screen.hpp"

#include <algorithm>

namespace engine::ui {

namespace {
struct ScreenState {
    int width = 1280, height = 720;
    float dpi = 160.0f;
    glm::vec4 safe{0.0f, 0.0f, 1280.0f, 720.0f};
    bool safeSet = false;
};
ScreenState& State() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}
glm::vec4 Screen::safeArea() {
    const ScreenState& s = State();
    // Until a safe area is set, it is built from the current size, so it follows each resize.
    return s.safeSet ? s.safe : glm::vec4(0.0f, 0.0f, float(s.width), float(s.height));
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    // At least 1, so a caller can divide by the size.
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.safeSet = false;
}
void Screen::SetDpi(float dpi) {
    State().dpi = dpi > 0.0f ? dpi : 160.0f;
}
void Screen::SetSafeArea(const glm::vec4& rect) {
    State().safe = rect;
    State().safeSet = true;
}

}  // namespace engine::ui
