/*
 * Checks how the log holds back a line that repeats: the first five go to the file, and the rest
 * become a single line with their count. Each case runs against a log file of its own and a clock
 * the test moves by hand, then counts matching lines in that file. The held count may come out
 * with the next such line after the window, on Flush, after a second of quiet ticks, or when the
 * process exits.
 */
#include "platform/core/log.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Seconds, moved only by hand. No case sets it back, so tests may rely on differences but not on
// its value.
double g_now = 100.0;
double FakeNow() {
    return g_now;
}

struct LogRepeatFixture : ::testing::Test {
    // One file a case: ctest runs the cases side by side. Named after the case, not the process,
    // because a death test's child writes the same file from a fresh process.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 (std::string("ramblewick_log_repeat_") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
    // The old file is removed before the log opens it, so that lines left by an earlier run cannot
    // add to the counts.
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
    // Counts lines, not occurrences, and reads the file afresh each time, so it sees only what has
    // already been written out. The count line quotes the repeated text, which is why callers put
    // "error: " in front when they want the line itself.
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
    // Of the 1000 lines five are written and 995 held back, the number the count line must name.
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

constexpr const char* kFull = "the store cannot be written (disk full)";
constexpr const char* kCount995 =
    "(the line \"the store cannot be written (disk full)\" repeated 995 more times in 5 s)";

TEST_F(LogRepeatFixture, AFlushWritesTheCountsHeldBackWithoutWaitingForAnotherLine) {
    for (int i = 0; i < 1000; ++i) engine::log::Error("{}", kFull);
    EXPECT_EQ(CountInFile(kCount995), 0u);
    engine::log::Flush();
    EXPECT_EQ(CountInFile(kCount995), 1u);
    engine::log::Flush();
    EXPECT_EQ(CountInFile(kCount995), 1u) << "a count is written once";
    // The clock has not moved since the first line, so it is the flush that ended the window and
    // lets this line out as the sixth.
    engine::log::Error("{}", kFull);
    EXPECT_EQ(CountInFile(std::string("error: ") + kFull), 6u) << "a new window starts afresh";
}

TEST_F(LogRepeatFixture, ASecondOfFramesWithoutALineWritesTheCounts) {
    for (int i = 0; i < 1000; ++i) engine::log::Error("{}", kFull);
    engine::log::Tick(0.5);
    engine::log::Info("another line: the quiet starts again");
    // The ticks add up to 1.4 s by now, but the line in between restarted the quiet, so only 0.9 s
    // count. The next 0.1 s completes the second.
    engine::log::Tick(0.9);
    EXPECT_EQ(CountInFile(kCount995), 0u) << "0.9 s of quiet";
    engine::log::Tick(0.1);
    EXPECT_EQ(CountInFile(kCount995), 1u) << "a second of quiet";
    engine::log::Tick(5.0);
    EXPECT_EQ(CountInFile("repeated"), 1u) << "nothing more to write";
}

TEST_F(LogRepeatFixture, QuietFramesWriteNothingWhenNothingWasHeldBack) {
    // Exactly as many as are let through, so nothing is held back and no count may appear.
    for (int i = 0; i < 5; ++i) engine::log::Error("{}", kFull);
    engine::log::Tick(2.0);
    engine::log::Flush();
    EXPECT_EQ(CountInFile(std::string("error: ") + kFull), 5u);
    EXPECT_EQ(CountInFile("repeated"), 0u);
}

// A process that ends without flushing (an early return, exit()) still writes its counts.
TEST_F(LogRepeatFixture, TheEndOfTheProcessWritesTheCountsHeldBack) {
    // In this style the child process starts the test program again and runs this case from its
    // SetUp, so it opens the log file itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs handlers and static destructors but does not unwind the stack, so the child
    // never reaches TearDown and its file stays for the parent to read.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 1000; ++i) engine::log::Error("{}", kFull);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(CountInFile(kCount995), 1u);
}

}  // namespace
