#pragma once
// The top face height of the highest finished block per column of a station, read by every
// walker several times a frame.
//
// Stations are small grids, so the columns their blocks stand on are kept in one flat array
// (a rectangle of world columns fixed before the first height is stored); a cell holding kNone
// has no finished block. A column outside the rectangle (a station moved after its first block
// finished) goes to a map instead, so any column still works; only the map can allocate once
// the rectangle is placed.

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "building/grid_position.hpp"

namespace Tollerby::Systems {

class ColumnHeights {
public:
    // Heights are rounded block positions, far from this.
    static constexpr int32_t kNone = std::numeric_limits<int32_t>::min();

    // Forgets every height and the rectangle.
    void Clear();
    // Fixes the rectangle [minX, maxX] x [minZ, maxZ]; only while no height is stored (false
    // otherwise, or when the rectangle is empty or too large to keep flat: then every column
    // goes to the map). Placing a rectangle no larger than the previous one allocates nothing.
    bool Cover(int32_t minX, int32_t minZ, int32_t maxX, int32_t maxZ);
    bool empty() const { return count_ == 0; }

    // Raises the column to `height` unless it is already at least that high.
    void Raise(GridColumn column, int32_t height);
    // The column's height, or kNone.
    int32_t At(GridColumn column) const {
        const int64_t dx = static_cast<int64_t>(column.x) - minX_;
        const int64_t dz = static_cast<int64_t>(column.z) - minZ_;
        if (dx >= 0 && dx < sizeX_ && dz >= 0 && dz < sizeZ_)
            return cells_[static_cast<size_t>(dz * sizeX_ + dx)];
        if (outside_.empty()) return kNone;
        auto it = outside_.find(column);
        return it == outside_.end() ? kNone : it->second;
    }

    // Every column with a finished block, the rectangle's first (row by row), then the others.
    template <class F>
    void ForEach(F&& visit) const {
        for (int64_t z = 0; z < sizeZ_; ++z)
            for (int64_t x = 0; x < sizeX_; ++x)
                if (const int32_t h = cells_[static_cast<size_t>(z * sizeX_ + x)]; h != kNone)
                    visit(GridColumn{static_cast<int32_t>(minX_ + x), static_cast<int32_t>(minZ_ + z)}, h);
        for (const auto& [column, h] : outside_) visit(column, h);
    }

private:
    // Larger rectangles (blocks scattered far apart) are not worth a flat array.
    static constexpr int64_t kMaxCells = 1 << 20;

    std::vector<int32_t> cells_;
    int64_t minX_ = 0, minZ_ = 0;
    int64_t sizeX_ = 0, sizeZ_ = 0;
    std::unordered_map<GridColumn, int32_t> outside_;
    size_t count_ = 0;
};

}  // namespace Tollerby::Systems
