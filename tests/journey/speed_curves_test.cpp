/*
 * Checks the logarithmic speed curves of braking and starting at their ends, in the middle and
 * past their duration, for several log bases.
 */
#include "journey/speed_curves.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace Tollerby::Systems {
namespace {

class SpeedCurvesTest : public ::testing::TestWithParam<float> {};

TEST_P(SpeedCurvesTest, BrakeAndStartShapesDoNotDependOnTheBase) {
    const SpeedCurve c{2.0f, 10.0f, GetParam(), 9.0f};
    // Halfway through, the speed is 10 * log(1 + 9 * 0.5) / log(1 + 9). The base cancels out in
    // the quotient, so each parameter must give this same value, braking or starting.
    const float middle = 10.0f * std::log(5.5f) / std::log(10.0f);  // about 7.40
    EXPECT_NEAR(BrakingSpeed(c, 0.0f), 10.0f, 1e-4f);
    EXPECT_NEAR(BrakingSpeed(c, 1.0f), middle, 1e-4f);
    EXPECT_NEAR(BrakingSpeed(c, 1.0f), 7.404f, 1e-3f);
    EXPECT_NEAR(BrakingSpeed(c, 2.0f), 0.0f, 1e-5f);
    EXPECT_EQ(BrakingSpeed(c, 2.01f), 0.0f);
    EXPECT_NEAR(AcceleratingSpeed(c, 0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(AcceleratingSpeed(c, 1.0f), middle, 1e-4f);
    EXPECT_NEAR(AcceleratingSpeed(c, 2.0f), 10.0f, 1e-4f);
    EXPECT_EQ(AcceleratingSpeed(c, 3.0f), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Bases, SpeedCurvesTest, ::testing::Values(0.5f, 2.0f, 2.718282f, 10.0f, 100.0f),
                         [](const ::testing::TestParamInfo<float>& base) {
                             // Test names can't hold a decimal point, so the base is scaled to a
                             // whole number: 0.5 becomes base_500.
                             return "base_" + std::to_string(static_cast<int>(base.param * 1000));
                         });

TEST(SpeedCurves, ASteeperCurveRisesFasterAndHoldsItsSpeedLongerWhenBraking) {
    const SpeedCurve gentle{2.0f, 10.0f, 10.0f, 1.0f}, steep{2.0f, 10.0f, 10.0f, 50.0f};
    // Half a second in and half a second before the stop are the same point of the mirrored
    // curves.
    EXPECT_GT(AcceleratingSpeed(steep, 0.5f), AcceleratingSpeed(gentle, 0.5f));
    EXPECT_GT(BrakingSpeed(steep, 1.5f), BrakingSpeed(gentle, 1.5f));
}

}  // namespace
}  // namespace Tollerby::Systems
