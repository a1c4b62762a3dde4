#pragma once
// The size of what is drawn to, in pixels; set by the window host (or left at its headless
// default), read by cameras, the UI toolkit and the renderer.

namespace engine {

struct Screen {
    static int width();
    static int height();
    // Drawable pixels per window point (2 on a high-DPI display).
    static float dpiScale();
    static void Set(int width, int height, float dpiScale = 1.0f);
};

}  // namespace engine
