#include "platform/core/random.hpp"

#include <gtest/gtest.h>

TEST(Random, SameSeedSameNumbersAndRangesHoldTheirEnds) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    engine::Random r(1);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        const int v = r.Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6) << "the upper end of the integer range is excluded";
        sawLow |= v == 3;
        sawHigh |= v == 5;
        const float f = r.Range(-1.0f, 2.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 2.0f);
        const glm::vec2 p = r.OnUnitCircle();
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its start";
}
