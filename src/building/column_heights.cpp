/*
 * Stores column heights in a flat rectangle or, outside it, in a map. count_ spans both, and Cover
 * refuses once it is non-zero, since moving the rectangle would misplace the stored heights.
 */
#include "building/column_heights.hpp"

#include <algorithm>

namespace Tollerby::Systems {

void ColumnHeights::Clear() {
    cells_.clear();
    minX_ = minZ_ = 0;
    sizeX_ = sizeZ_ = 0;
    outside_.clear();
    count_ = 0;
}

bool ColumnHeights::Cover(int32_t minX, int32_t minZ, int32_t maxX, int32_t maxZ) {
    if (count_ != 0) return false;
    cells_.clear();
    sizeX_ = sizeZ_ = 0;
    const int64_t sizeX = static_cast<int64_t>(maxX) - minX + 1;
    const int64_t sizeZ = static_cast<int64_t>(maxZ) - minZ + 1;
    // Dividing instead of multiplying avoids 64-bit overflow; with sizeZ 1024, sizeX may reach
    // 1024.
    if (sizeX <= 0 || sizeZ <= 0 || sizeX > kMaxCells / sizeZ) return false;
    minX_ = minX;
    minZ_ = minZ;
    sizeX_ = sizeX;
    sizeZ_ = sizeZ;
    cells_.assign(static_cast<size_t>(sizeX * sizeZ), kNone);
    return true;
}

void ColumnHeights::Raise(GridColumn column, int32_t height) {
    const int64_t dx = static_cast<int64_t>(column.x) - minX_;
    const int64_t dz = static_cast<int64_t>(column.z) - minZ_;
    int32_t* cell = nullptr;
    if (dx >= 0 && dx < sizeX_ && dz >= 0 && dz < sizeZ_) {
        cell = &cells_[static_cast<size_t>(dz * sizeX_ + dx)];
    } else {
        auto [it, inserted] = outside_.try_emplace(column, kNone);
        cell = &it->second;
    }
    // The column's first height, so it is counted here. A height equal to kNone would leave the
    // cell looking empty and be counted again.
    if (*cell == kNone) {
        *cell = height;
        ++count_;
    } else {
        *cell = std::max(*cell, height);
    }
}

}  // namespace Tollerby::Systems
