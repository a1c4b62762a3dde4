#pragma once
// A hidden window with a GL context for tests that draw; they skip where none can be made
// (run them with SDL_VIDEODRIVER=offscreen on a machine without a display).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/render_device.hpp"
#include "platform/window/sdl_window.hpp"

namespace engine::testing {

inline std::unique_ptr<SdlWindow> OpenTestWindow(int width, int height, std::string& problem) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    return SdlWindow::Open(o, problem);
}

// The colour at pixel (x, y) from the bottom left of an RGBA8 frame.
struct Pixel {
    int r, g, b;
};
inline Pixel PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

}  // namespace engine::testing
