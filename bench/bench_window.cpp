/*
 * Each opening settles the SDL driver through the environment first; the shared window is one such
 * opening, kept.
 */
#include "bench_window.hpp"

#include <cstdlib>
#include <string>

namespace bench_support {

std::unique_ptr<engine::SdlWindow> OpenBenchWindow(std::string& problem) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.vsync = false;
    return engine::SdlWindow::Open(o, problem);
}

std::unique_ptr<engine::SdlWindow>& BenchWindow() {
    // The initialiser runs once, so a failed opening stays null for later callers too, and its
    // problem text is dropped.
    static std::unique_ptr<engine::SdlWindow> window = [] {
        std::string problem;
        return OpenBenchWindow(problem);
    }();
    return window;
}

}  // namespace bench_support
