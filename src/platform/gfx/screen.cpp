#include "platform/gfx/screen.hpp"

#include <algorithm>

namespace engine {
namespace {
// The headless default is the reference resolution the benchmarks and screenshots use.
int gWidth = 1280, gHeight = 720;
float gDpi = 1.0f;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
float Screen::dpiScale() {
    return gDpi;
}
void Screen::Set(int width, int height, float dpiScale) {
    gWidth = std::max(1, width);
    gHeight = std::max(1, height);
    gDpi = dpiScale > 0.0f ? dpiScale : 1.0f;
}

}  // namespace engine
