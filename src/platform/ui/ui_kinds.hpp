#pragma once
// The UI toolkit's component kinds (Component::kinds): the types that layout, hit tests and
// drawing look for on every object of a canvas every frame.

#include <cstdint>

namespace engine::ui::kinds {

inline constexpr uint32_t kRectTransform = 1u << 0;
inline constexpr uint32_t kGraphic = 1u << 1;
inline constexpr uint32_t kCanvasGroup = 1u << 2;
inline constexpr uint32_t kRectMask = 1u << 3;
inline constexpr uint32_t kCanvas = 1u << 4;
inline constexpr uint32_t kCanvasScaler = 1u << 5;

}  // namespace engine::ui::kinds
