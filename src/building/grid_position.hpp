#pragma once
// Grid positions of station blocks, grid columns, and the rounding every grid rule uses.
//
// A block's pivot sits at the centre of a unit cube; its grid position is its local position
// minus half a unit in y, rounded per coordinate. Rounding is to the nearest integer with exact
// halves going to the even one (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), the same everywhere, so a block
// authored exactly on a half-unit boundary lands in the same cell on every path.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

// Three signed 32-bit integers: x right, y up, z forward.
struct GridPosition {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    friend bool operator==(const GridPosition&, const GridPosition&) = default;
};

// A vertical column of the site: rounded world x and rounded world z.
struct GridColumn {
    int32_t x = 0;
    int32_t z = 0;

    friend bool operator==(const GridColumn&, const GridColumn&) = default;
};

// The six neighbours of a grid position.
struct GridPositionExtensions {
    static GridPosition left(GridPosition p) { return {p.x - 1, p.y, p.z}; }
    static GridPosition right(GridPosition p) { return {p.x + 1, p.y, p.z}; }
    static GridPosition up(GridPosition p) { return {p.x, p.y + 1, p.z}; }
    static GridPosition down(GridPosition p) { return {p.x, p.y - 1, p.z}; }
    static GridPosition forward(GridPosition p) { return {p.x, p.y, p.z + 1}; }
    static GridPosition back(GridPosition p) { return {p.x, p.y, p.z - 1}; }
};

namespace Tollerby::Systems {

// Nearest integer, exact halves to even. Only call with finite values well inside the 32-bit
// range; the station leaves out blocks whose positions are not (see Station).
inline int32_t RoundToEven(float v) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even unless
    // someone changed it; rounding from the floor does not depend on that. The floor is taken
    // in integers (exact for every float of the allowed range: those of 2^23 and beyond are
    // whole already), and without branches: walkers round several positions every frame, and
    // which way a position rounds is anyone's guess.
    int32_t lower = static_cast<int32_t>(v);  // towards zero
    lower -= static_cast<int32_t>(static_cast<float>(lower) > v);
    const float diff = v - static_cast<float>(lower);
    const bool up = (diff > 0.5f) | ((diff == 0.5f) & ((lower & 1) != 0));
    return lower + static_cast<int32_t>(up);
}

// Positions the station can turn into grid cells: finite and within the 32-bit range (the
// comparisons are false for infinities and NaN).
inline bool IsGridSafe(const glm::vec3& p) {
    constexpr float kLimit = 1.0e9f;
    return std::fabs(p.x) < kLimit && std::fabs(p.y) < kLimit && std::fabs(p.z) < kLimit;
}

inline GridPosition RoundToGrid(const glm::vec3& p) {
    return {RoundToEven(p.x), RoundToEven(p.y), RoundToEven(p.z)};
}

}  // namespace Tollerby::Systems

template <>
struct std::hash<GridPosition> {
    size_t operator()(const GridPosition& p) const noexcept {
        // Mixes the three coordinates so neighbouring cells spread over the buckets.
        uint64_t h = static_cast<uint32_t>(p.x);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(p.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(p.z);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

template <>
struct std::hash<GridColumn> {
    size_t operator()(const GridColumn& c) const noexcept {
        const uint64_t h =
            (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.z);
        return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> 16);
    }
};
