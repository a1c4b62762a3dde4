#pragma once
// The renderer's component kinds (Component::kinds): the types looked for on every block of a
// station as it is set up, and on every drawn object. The UI toolkit's bits are below these.

#include <cstdint>

namespace engine::gfx::kinds {

inline constexpr uint32_t kMeshFilter = 1u << 6;
inline constexpr uint32_t kMeshRenderer = 1u << 7;

}  // namespace engine::gfx::kinds
