/*
 * Pins down two things about engine::Random: which ends its ranges include, and that its numbers
 * are those of a std::mt19937_64 given the same seed. The second test compares raw engine output,
 * so no distribution can hide a difference in state.
 */
#include "platform/core/random.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(Random, SameSeedSameNumbersAndRangesHoldTheirEnds) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    engine::Random r(1);
    bool sawLow = false, sawHigh = false;
    // With three possible integers, 5000 draws make missing 3 or 5 practically impossible, so the
    // two flags can be required at the end.
    for (int i = 0; i < 5000; ++i) {
        const int v = r.Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6) << "the upper end of the integer range is excluded";
        sawLow |= v == 3;
        sawHigh |= v == 5;
        const float f = r.Range(-1.0f, 2.0f);
        EXPECT_GE(f, -1.0f);
        // Unlike the integer range, the float range may return its upper end.
        EXPECT_LE(f, 2.0f);
        const glm::vec2 p = r.OnUnitCircle();
        EXPECT_NEAR(p.x * p.x + p.y * p.y, 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its start";
}

TEST(Random, NumbersFollowTheLastSeedWhetherItCameBeforeOrAfterDrawing) {
    // What an engine seeded at once with 7 gives.
    std::mt19937_64 reference(7);
    std::vector<uint64_t> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(reference());
    auto draw = [](engine::Random& r) {
        std::vector<uint64_t> out;
        for (int i = 0; i < 5; ++i) out.push_back(r.engineRef()());
        return out;
    };
    engine::Random fresh(7);
    EXPECT_EQ(draw(fresh), expected);
    engine::Random reseeded;  // made with the default seed, seeded before its first number
    reseeded.Seed(3);
    reseeded.Seed(7);
    EXPECT_EQ(draw(reseeded), expected);
    engine::Random used(7);
    (void)used.Value();
    used.Seed(7);  // seeded again after drawing: starts over
    EXPECT_EQ(draw(used), expected);
    engine::Random copy = used;  // a copy goes on from the same place
    // The copy has its own state: drawing from one must not advance the other.
    EXPECT_EQ(draw(copy), draw(used));
}
