#include "platform/core/log.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

double g_now = 100.0;
double FakeNow() {
    return g_now;
}

struct LogRepeatFixture : ::testing::Test {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "ramblewick_log_repeat_test.log";
    void SetUp() override {
        std::filesystem::remove(file);
        engine::log::SetConsoleOutput(false);
        engine::log::SetRepeatClockForTests(FakeNow);
        ASSERT_TRUE(engine::log::OpenLogFile(file.string()));
    }
    void TearDown() override {
        engine::log::SetRepeatClockForTests(nullptr);
        engine::log::SetConsoleOutput(true);
        std::filesystem::remove(file);
    }
    size_t CountInFile(const std::string& needle) const {
        std::ifstream in(file);
        std::string line;
        size_t n = 0;
        while (std::getline(in, line))
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(LogRepeatFixture, ARepeatedLineGoesOutAFewTimesThenAsOneCountPerWindow) {
    engine::log::Capture capture;
    for (int i = 0; i < 1000; ++i) engine::log::Error("the store cannot be written (disk full)");
    engine::log::Warn("a different line goes out as usual");
    EXPECT_EQ(CountInFile("error: the store cannot be written (disk full)"), 5u);
    EXPECT_EQ(CountInFile("a different line"), 1u);
    EXPECT_EQ(capture.Matching("disk full").size(), 1000u) << "captures see every line";

    g_now += 5.0;  // the window is over: the next line brings the count
    engine::log::Error("the store cannot be written (disk full)");
    EXPECT_EQ(
        CountInFile("(the line \"the store cannot be written (disk full)\" repeated 995 more times in 5 s)"),
        1u);
    EXPECT_EQ(CountInFile("error: the store cannot be written (disk full)"), 6u)
        << "a new window starts afresh";
}

}  // namespace
