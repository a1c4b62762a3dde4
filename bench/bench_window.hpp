#pragma once
// The benchmarks' one hidden 1280×720 window (offscreen unless SDL_VIDEODRIVER says otherwise),
// opened on first use and shared by every benchmark that draws with GL; null when none opens.

#include <memory>
#include <string>

#include "platform/window/sdl_window.hpp"

namespace bench_support {

std::unique_ptr<engine::SdlWindow>& BenchWindow();
// Another such window, for a benchmark that times the opening; null with `problem` set.
std::unique_ptr<engine::SdlWindow> OpenBenchWindow(std::string& problem);

}  // namespace bench_support
