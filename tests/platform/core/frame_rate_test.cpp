/*
 * Checks that a target frame rate belongs to the world it was set on, that 60 gives a frame time
 * of 1/60 s, and that a negative rate reads back as 0, no request.
 */
#include "platform/core/frame_rate.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"

namespace engine {
namespace {

TEST(FrameRate, EachWorldKeepsTheRateAskedForAndANonPositiveOneIsNoRequest) {
    World paced;
    World free;
    SetTargetFrameRate(paced, 60);
    EXPECT_EQ(TargetFrameRate(paced), 60);
    EXPECT_DOUBLE_EQ(TargetFrameSeconds(paced), 1.0 / 60);
    EXPECT_EQ(TargetFrameRate(free), 0) << "another world asked for nothing";
    EXPECT_DOUBLE_EQ(TargetFrameSeconds(free), 0.0);
    SetTargetFrameRate(paced, -5);
    EXPECT_EQ(TargetFrameRate(paced), 0);
    EXPECT_DOUBLE_EQ(TargetFrameSeconds(paced), 0.0);
}

}  // namespace
}  // namespace engine
