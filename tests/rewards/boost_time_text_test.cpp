/*
 * Checks that a count of seconds becomes text that starts at its largest unit in use and keeps the
 * zeros after it.
 */
#include "rewards/boost_time_text.hpp"

#include <gtest/gtest.h>

namespace Tollerby::Rvs {
namespace {

TEST(BoostTimeText, HoursMinutesAndSecondsAsTheyAreNeeded) {
    // 3725 = 1 × 3600 + 2 × 60 + 5.
    EXPECT_EQ(BoostTimeText(3725), "1h 2m 5s");
    EXPECT_EQ(BoostTimeText(7200), "2h 0m 0s");
    EXPECT_EQ(BoostTimeText(3600), "1h 0m 0s");
    EXPECT_EQ(BoostTimeText(3599), "59m 59s");
    EXPECT_EQ(BoostTimeText(125), "2m 5s");
    EXPECT_EQ(BoostTimeText(60), "1m 0s");
    EXPECT_EQ(BoostTimeText(59), "59s");
    EXPECT_EQ(BoostTimeText(0), "0s");
    EXPECT_EQ(BoostTimeText(-30), "0s") << "never a negative time";
}

}  // namespace
}  // namespace Tollerby::Rvs
