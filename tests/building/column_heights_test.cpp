/*
 * Checks that a column store returns the highest block raised per grid column, whether or not
 * Cover accepted a rectangle around it. The first test repeats the same raises for several
 * rectangles, and all must give identical answers. The second walks through Cover, Raise, Clear
 * and Cover again, since a stored height blocks a new rectangle until Clear.
 */
#include "building/column_heights.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace Tollerby::Systems {
namespace {

// Collects what ForEach visits into a map keyed by (x, z), so comparisons do not depend on
// visiting order. emplace refuses an existing key, which exposes a column reported twice.
std::map<std::pair<int32_t, int32_t>, int32_t> Contents(const ColumnHeights& heights) {
    std::map<std::pair<int32_t, int32_t>, int32_t> out;
    heights.ForEach([&](GridColumn c, int32_t h) {
        EXPECT_TRUE(out.emplace(std::pair{c.x, c.z}, h).second) << "column listed twice";
    });
    return out;
}

TEST(ColumnHeights, ColumnsInsideAndOutsideTheRectangleKeepTheirHighestBlock) {
    struct Case {
        const char* what;
        int32_t minX, minZ, maxX, maxZ;
        bool flat;  // Cover accepts the rectangle
    };
    const Case cases[] = {
        {"a rectangle around the columns", -2, -2, 4, 4, true},
        {"a rectangle of one column", 0, 0, 0, 0, true},
        {"a rectangle away from every column", 100, 100, 110, 104, true},
        {"an empty rectangle: everything in the map", 3, 0, 2, 5, false},
        {"a rectangle too large to keep flat", -100000, -100000, 100000, 100000, false},
    };
    for (const Case& c : cases) {
        ColumnHeights heights;
        EXPECT_EQ(heights.Cover(c.minX, c.minZ, c.maxX, c.maxZ), c.flat) << c.what;
        EXPECT_EQ(heights.At({0, 0}), ColumnHeights::kNone) << c.what;
        heights.Raise({0, 0}, 2);
        heights.Raise({0, 0}, 1);
        heights.Raise({4, -2}, 1);
        heights.Raise({-7, 30}, 5);
        heights.Raise({-7, 30}, 6);
        // Outside every rectangle above; INT32_MAX minus a negative minX would overflow int32_t,
        // so this probes the bounds arithmetic too.
        heights.Raise({INT32_MAX, INT32_MIN}, 3);
        EXPECT_EQ(heights.At({0, 0}), 2) << c.what << ": a lower block does not lower the column";
        EXPECT_EQ(heights.At({4, -2}), 1) << c.what;
        EXPECT_EQ(heights.At({-7, 30}), 6) << c.what;
        EXPECT_EQ(heights.At({INT32_MAX, INT32_MIN}), 3) << c.what;
        // Both neighbours lie inside the first rectangle but were never raised, so being covered
        // must not count as having a block.
        EXPECT_EQ(heights.At({1, 0}), ColumnHeights::kNone) << c.what;
        EXPECT_EQ(heights.At({0, 1}), ColumnHeights::kNone) << c.what;
        const std::map<std::pair<int32_t, int32_t>, int32_t> expected{
            {{0, 0}, 2}, {{4, -2}, 1}, {{-7, 30}, 6}, {{INT32_MAX, INT32_MIN}, 3}};
        EXPECT_EQ(Contents(heights), expected) << c.what;
    }
}

TEST(ColumnHeights, TheRectangleIsFixedOnceAHeightIsStoredAndClearForgetsEverything) {
    ColumnHeights heights;
    ASSERT_TRUE(heights.Cover(0, 0, 3, 3));
    heights.Raise({1, 1}, 4);
    EXPECT_FALSE(heights.Cover(10, 10, 12, 12)) << "moving it would lose the stored column";
    EXPECT_EQ(heights.At({1, 1}), 4);
    // Inside the refused rectangle and outside the one still in force, yet the height must be
    // kept.
    heights.Raise({11, 11}, 2);
    EXPECT_EQ(heights.At({11, 11}), 2);

    heights.Clear();
    EXPECT_TRUE(heights.empty());
    EXPECT_EQ(heights.At({1, 1}), ColumnHeights::kNone);
    EXPECT_EQ(heights.At({11, 11}), ColumnHeights::kNone);
    EXPECT_TRUE(Contents(heights).empty());
    EXPECT_TRUE(heights.Cover(10, 10, 12, 12));
    heights.Raise({11, 11}, 1);
    EXPECT_EQ(heights.At({11, 11}), 1);
    EXPECT_EQ(heights.At({1, 1}), ColumnHeights::kNone);
}

}  // namespace
}  // namespace Tollerby::Systems
