/*
 * Checks a runner that holds one sequence at a time by counting the steps each sequence takes. The
 * first step runs inside Run itself and the later ones once per world frame, so the counters show
 * when a sequence was stopped.
 */
#include "game/single_sequence_runner.hpp"

#include <gtest/gtest.h>

#include "platform/core/world.hpp"

namespace {
// With n = 0 it ends without suspending, which gives a sequence that is over before Run returns.
engine::Sequence Count(int* steps, int n) {
    for (int i = 0; i < n; ++i) {
        ++*steps;
        co_await engine::NextFrame{};
    }
}
struct Owner : engine::Component {};
}  // namespace

TEST(SingleSequenceRunner, RunTwiceStopsTheFirstAtOnce) {
    engine::World world;
    auto& owner = world.CreateObject("o").AddComponent<Owner>();
    SingleSequenceRunner runner(owner);
    int first = 0, second = 0;
    runner.Run(Count(&first, 100));
    runner.Run(Count(&second, 100));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);
    EXPECT_EQ(first, 1) << "the first sequence never runs another step";
    // One step inside Run plus five frames makes 6.
    EXPECT_EQ(second, 6);
    EXPECT_TRUE(runner.IsPlaying());
    runner.Stop();
    EXPECT_FALSE(runner.IsPlaying());
}

TEST(SingleSequenceRunner, IsPlayingTurnsFalseWhenTheSequenceEnds) {
    engine::World world;
    auto& owner = world.CreateObject("o").AddComponent<Owner>();
    SingleSequenceRunner runner(owner);
    int steps = 0;
    runner.Run(Count(&steps, 0));
    EXPECT_FALSE(runner.IsPlaying()) << "a sequence that ends in its first step";
    runner.Run(Count(&steps, 2));
    EXPECT_TRUE(runner.IsPlaying());
    // This frame takes the second step; the next one only resumes the loop to find it finished.
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(runner.IsPlaying());
}
