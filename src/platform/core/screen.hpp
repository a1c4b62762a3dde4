#pragma once
// The screen a world draws to and lays its UI out for: its size in pixels, the drawable pixels
// per window point, its density and its safe area. One per world (EngineServices::screen());
// the window host writes it when the window opens or resizes, tests set it directly, and
// cameras, the renderer and the UI toolkit read it. Main thread only.

#include <glm/vec4.hpp>

namespace engine {

class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Drawable pixels per window point (2 on a high-DPI display).
    float dpiScale() const { return dpiScale_; }
    // Pixels per inch, for sizes that follow the display's density.
    float dpi() const { return dpi_; }
    // x, y, width, height in pixels (origin at the bottom left); the whole screen unless set.
    glm::vec4 safeArea() const;

    // A new size resets the safe area to the whole screen.
    void SetSize(int width, int height);
    // Size and pixels per point together, as the window host learns them.
    void Set(int width, int height, float dpiScale = 1.0f);
    void SetDpi(float dpi);
    void SetSafeArea(const glm::vec4& rect);

private:
    // The headless default is the reference resolution the benchmarks and screenshots use.
    int width_ = 1280, height_ = 720;
    float dpiScale_ = 1.0f;
    float dpi_ = 160.0f;
    glm::vec4 safe_{0.0f, 0.0f, 1280.0f, 720.0f};
    bool safeSet_ = false;
};

}  // namespace engine
