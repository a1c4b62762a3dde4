/*
 * Holds the screen's metrics and replaces unusable values, keeping sizes at least 1 and densities
 * positive; SetSize drops the safe area even when the size is unchanged, so SetSafeArea must come
 * after it.
 */
#include "platform/core/screen.hpp"

#include <algorithm>

namespace engine {

glm::vec4 Screen::safeArea() const {
    return safeSet_ ? safe_ : glm::vec4(0.0f, 0.0f, float(width_), float(height_));
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    safeSet_ = false;
}

void Screen::Set(int width, int height, float dpiScale) {
    SetSize(width, height);
    dpiScale_ = dpiScale > 0.0f ? dpiScale : 1.0f;
}

void Screen::SetDpi(float dpi) {
    dpi_ = dpi > 0.0f ? dpi : 160.0f;
}

void Screen::SetSafeArea(const glm::vec4& rect) {
    safe_ = rect;
    safeSet_ = true;
}

}  // namespace engine
