#pragma once
// The screen the UI is laid out for: its size in pixels, its density and its safe area.
// The window host writes it when the window opens or resizes; tests set it directly.
// Main thread only.

#include <glm/vec4.hpp>

namespace engine::ui {

struct Screen {
    static int width();
    static int height();
    static float dpi();
    // x, y, width, height in pixels (origin at the bottom left); the whole screen unless set.
    static glm::vec4 safeArea();

    // A new size resets the safe area to the whole screen.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    static void SetSafeArea(const glm::vec4& rect);
};

}  // namespace engine::ui
