// The headless frame driver: a fixed frame time, N frames or until a condition, and the log's
// beat after every frame.

#include "platform/app/frame_driver.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace engine {
namespace {

TEST(FrameDriverTest, RunsExactlyTheFramesAskedForOrUntilDone) {
    World world;
    FrameDriver driver(world);
    driver.RunFrames(3);
    EXPECT_EQ(world.time().frameCount, 3);
    EXPECT_NEAR(world.time().time, 3.0 / 60.0, 1e-9);
    EXPECT_TRUE(driver.RunUntil([&] { return world.time().frameCount == 5; }, 10));
    EXPECT_EQ(world.time().frameCount, 5);
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 4));
    EXPECT_EQ(world.time().frameCount, 9);
}

// The counts of repeated lines the log held back come out after a second of frames without a
// line, on the frames' clock: the same frame in every run.
TEST(FrameDriverTest, ASecondOfQuietFramesWritesTheLogsHeldBackCounts) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("ramblewick_frame_driver_test_" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    log::SetConsoleOutput(false);
    ASSERT_TRUE(log::OpenLogFile(file.string()));
    auto countLines = [&] {
        std::ifstream in(file);
        std::string line;
        size_t n = 0;
        while (std::getline(in, line))
            if (line.find("repeated 95 more times") != std::string::npos) ++n;
        return n;
    };
    World world;
    FrameDriver driver(world);
    for (int i = 0; i < 100; ++i) log::Warn("the frame driver test's repeated line");
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 59));
    EXPECT_EQ(countLines(), 0u) << "59 frames are less than a second";
    driver.RunFrames(1);
    EXPECT_EQ(countLines(), 1u) << "the 60th frame ends the second of quiet";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
